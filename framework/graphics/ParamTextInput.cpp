#include "framework/graphics/ParamTextInput.h"

#include "core/IParam.h"
#include "core/ParseKiloNumber.h"

#include <cmath>

bool IsListParam(const IParam& param) {
  const IParam::ParamType type = param.Type();
  return (type == IParam::kTypeEnum || type == IParam::kTypeBool) && param.CountValueTexts() > 0;
}

std::string EntryTextOf(const IParam& param) {
  std::string text;
  param.FormatParamDisplay(param.Value(), false, text, false);
  return text;
}

bool ReadParamText(const IParam& param, const char* text, double& plainOut) {
  if (text == nullptr) return false;
  double entry = 0.0;
  if (param.FindValueForText(text, entry)) {
    plainOut = param.ParseParamText(text);
    return true;
  }
  const IParam::ParamType type = param.Type();
  if (type == IParam::kTypeEnum || type == IParam::kTypeBool) return false;
  // The parameter reads numbers as ReadKiloNumber does.
  double number = 0.0;
  if (!ReadKiloNumber(text, number)) return false;
  plainOut = param.ParseParamText(text);
  return !std::isnan(plainOut);
}
