#include "framework/graphics/ParamTextInput.h"

#include "core/IParam.h"
#include "framework/DecimalText.h"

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
  // The parameter reads a 'k' (else a 'K') as the decimal point of thousands:
  // the text holds a value when a number can be read with that in place.
  std::string copy(text);
  size_t kilo = copy.find('k');
  if (kilo == std::string::npos) kilo = copy.find('K');
  if (kilo != std::string::npos) copy[kilo] = '.';
  char* end = nullptr;
  const double number = ReadDecimalText(copy.c_str(), &end);
  if (end == copy.c_str() || std::isnan(number)) return false;
  plainOut = param.ParseParamText(text);
  return !std::isnan(plainOut);
}
