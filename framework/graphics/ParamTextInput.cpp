/*
 * Enum and bool parameters get a menu only when they carry display texts; all others are typed
 * into a text entry.
 */
#include "framework/graphics/ParamTextInput.h"

#include "core/IParam.h"

bool IsListParam(const IParam& param) {
  const IParam::ParamType type = param.Type();
  return (type == IParam::kTypeEnum || type == IParam::kTypeBool) && param.CountValueTexts() > 0;
}

std::string EntryTextOf(const IParam& param) {
  std::string text;
  param.FormatParamDisplay(param.Value(), false, text, false);
  return text;
}
