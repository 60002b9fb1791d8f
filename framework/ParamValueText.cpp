#include "framework/ParamValueText.h"

#include "core/IParam.h"
#include "core/ParseKiloNumber.h"

#include <cmath>
#include <string>

bool ReadParamValueText(const IParam& param, const char* text, double& plain) {
  if (text == nullptr) return false;
  // A display text gives its value as it is.
  if (param.FindValueForText(text, plain)) return true;
  // A list's values are named by their texts only.
  const IParam::ParamType type = param.Type();
  if (type == IParam::kTypeEnum || type == IParam::kTypeBool) return false;
  std::string number;
  if (!ReadWholeKiloNumberText(text, param.GetUnitLabel(), number)) return false;
  plain = param.ParseParamText(number.c_str());
  return std::isfinite(plain);
}

bool ReadPlainNumberText(const char* text, double& value) {
  std::string number;
  if (!ReadWholeKiloNumberText(text, nullptr, number)) return false;
  value = ParseKiloNumber(number.c_str());
  return std::isfinite(value);
}
