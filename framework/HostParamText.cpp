/*
 * A host's text is accepted if the parameter matches it to a display text or ReadKiloNumber reads
 * it; null is refused.
 */
#include "framework/HostParamText.h"

#include "core/IParam.h"
#include "core/ParseKiloNumber.h"

bool HostTextNamesValue(const IParam& param, const char* text) {
  if (text == nullptr) return false;
  double value = 0.0;
  return param.FindValueForText(text, value) || ReadKiloNumber(text, value);
}
