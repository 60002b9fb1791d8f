/*
 * Builds the host's view of each parameter from its IParam: symbol, unit, range, steps, list texts
 * and taper. DescribeHostParams describes the parameters in index order and makes each symbol
 * unique against those already described.
 */
#include "framework/HostParamInfo.h"

#include "core/IParam.h"
#include "core/ParamShape.h"
#include "framework/IEditorDelegate.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

bool IsWhole(double v) {
  return std::isfinite(v) && v == std::floor(v);
}

} // namespace

std::string HostParamSymbol(std::string_view name) {
  std::string symbol;
  bool pendingSeparator = false;
  for (char c : name) {
    // Only ASCII letters and digits are kept; every other byte, UTF-8 bytes included, acts as a
    // separator.
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit) {
      // A separator counts only after something is kept, and an underscore is added only before
      // the next kept character. So " Gain (dB) " becomes "gain_db".
      pendingSeparator = !symbol.empty();
      continue;
    }
    if (pendingSeparator) symbol += '_';
    pendingSeparator = false;
    // OR with 0x20 lower-cases an ASCII capital and leaves a lower-case letter as it is.
    symbol += letter ? static_cast<char>(c | 0x20) : c;
  }
  if (symbol.empty()) return "param";
  // "2nd Osc" becomes "2nd_osc", then "p_2nd_osc".
  if (symbol[0] >= '0' && symbol[0] <= '9') symbol.insert(0, "p_");
  return symbol;
}

int HostParamStepCount(const IParam& param) {
  const IParam::ParamType type = param.Type();
  const bool stepped = type == IParam::kTypeBool || type == IParam::kTypeEnum ||
                       type == IParam::kTypeInt || param.HasFlag(IParam::SnapToStep);
  if (!stepped || param.Step() <= 0.0) return 0;
  // Rounded range over step: 0 to 1 in steps of 0.1 gives 10. A maximum below the minimum gives 0,
  // not a negative count.
  return std::max(
      0, static_cast<int>(std::lround((param.MaxValue() - param.MinValue()) / param.Step())));
}

HostParamInfo DescribeHostParam(const IParam& param, int index) {
  HostParamInfo info;
  info.index = index;
  info.name = param.GetParamName();
  info.symbol = HostParamSymbol(info.name);
  info.unitLabel = param.GetUnitLabel();
  info.group = param.GetParamGroupName();
  if (info.unitLabel == "Hz")
    info.unit = HostParamInfo::Unit::Hertz;
  else if (info.unitLabel == "dB")
    info.unit = HostParamInfo::Unit::Decibel;
  info.automatable = !param.HasFlag(IParam::NotAutomatable);
  info.minValue = param.MinValue();
  info.maxValue = param.MaxValue();
  info.defaultValue = param.DefaultValue();

  const IParam::ParamType type = param.Type();
  info.stepCount = HostParamStepCount(param);
  info.integer = info.stepCount > 0 && IsWhole(param.Step()) && IsWhole(info.minValue) &&
                 IsWhole(info.maxValue);

  // A list names every one of its values.
  const bool choice = type == IParam::kTypeEnum || type == IParam::kTypeBool;
  // An enum from 0 to 2 with step 1 has stepCount 2, so it is a list only with exactly 3 texts.
  if (choice && info.integer && param.CountValueTexts() == info.stepCount + 1) {
    for (int i = 0; i < param.CountValueTexts(); ++i) {
      double value = 0.0;
      const char* text = param.GetValueTextAt(i, &value);
      info.valueTexts.emplace_back(value, text);
    }
    info.isList = true;
  }

  // A frequency is logarithmic only with a positive minimum and a non-zero display curve.
  info.logarithmic = info.unit == HostParamInfo::Unit::Hertz && info.minValue > 0.0 &&
                     param.GetShape().GetDisplayCurve() != 0;
  return info;
}

std::vector<HostParamInfo> DescribeHostParams(const IEditorDelegate& plugin) {
  std::vector<HostParamInfo> infos;
  infos.reserve(static_cast<size_t>(plugin.NParams()));
  for (int i = 0; i < plugin.NParams(); ++i) {
    HostParamInfo info = DescribeHostParam(*plugin.GetParam(i), i);
    const std::string base = info.symbol;
    auto taken = [&infos](const std::string& symbol) {
      return std::any_of(infos.begin(), infos.end(),
                         [&symbol](const HostParamInfo& other) { return other.symbol == symbol; });
    };
    // Only earlier parameters are checked. Three named "Gain" give gain, gain_2 and gain_3, and a
    // later "Gain 2" then gets gain_2_2.
    for (int n = 2; taken(info.symbol); ++n) info.symbol = base + "_" + std::to_string(n);
    infos.push_back(std::move(info));
  }
  return infos;
}
