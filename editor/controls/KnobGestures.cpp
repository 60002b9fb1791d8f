/*
 * Helpers shared by the knobs and value fields, converting between normalised and plain values
 * through the parameter's minimum and range. SnapDragValue and WheelValue treat stepped parameters
 * specially, and StepValueInUnits moves the plain value on a grid chosen by modifier.
 * HoverIndexScope swaps the editor's hovered index for its lifetime.
 */
#include "editor/controls/KnobGestures.h"

#include "core/IParam.h"
#include "editor/controls/MouseConventions.h"
#include "framework/graphics/IControl.h"
#include "framework/graphics/IGraphics.h"

#include <algorithm>
#include <cmath>

bool IsSteppedParam(const IParam* param) {
  return param != nullptr && param->HasFlag(IParam::SnapToStep) && param->Step() > 0.0 &&
         param->MaxValue() - param->MinValue() > 0.0;
}

double SnapDragValue(const IParam* param, double dragValue) {
  if (!IsSteppedParam(param)) return dragValue;
  const double lo = param->MinValue();
  const double range = param->MaxValue() - lo;
  double p = lo + range * dragValue;
  // With lo 0, range 10 and step 1, a drag of 0.27 gives p 2.7, fmod removes 0.7 to leave 2, and
  // 0.2 is returned.
  p -= std::fmod(p, param->Step());
  return (p - lo) / range;
}

double WheelValue(const IParam* param, double current, float d, const MouseModifiers& mod,
                  WheelRounding rounding) {
  // A zero delta on a stepped parameter also lands here and returns current unchanged.
  if (!IsSteppedParam(param) || d == 0.0f) return current + d * WheelStep(mod);
  // One step per notch, however far the wheel turned.
  const double lo = param->MinValue();
  const double hi = param->MaxValue();
  const double step = param->Step();
  const double p = lo + (hi - lo) * current;
  double t = std::clamp(d > 0.0f ? p + step : p - step, lo, hi);
  const double k =
      rounding == WheelRounding::StepGrid ? std::pow(10.0, std::log10(1.0 / step)) : 1000.0;
  // With lo 0, hi 10, step 0.5 and current 0.3, p is 3 and t is 3.5; StepGrid gives k 2, so
  // round(7) / 2 = 3.5, and 0.35 is returned.
  t = std::round(t * k) / k;
  return (t - lo) / (hi - lo);
}

void StepValueInUnits(IControl& control, const MouseModifiers& mod, double notch) {
  const IParam* param = control.GetParam();
  if (param == nullptr) return;
  // Ctrl is tested before Shift, so Ctrl with Shift uses the grid of 3.
  const double grid = mod.C ? 3.0 : mod.S ? 0.1 : 1.0;
  const double k = std::pow(10.0, std::log10(1.0 / grid));
  // With Shift the grid is 0.1 and k is 10, so 2.34 rounds to 2.3 and one notch up gives 2.4.
  const double p = std::round(param->Value() * k) / k + notch * grid;
  control.SetValue(param->NormalizeValue(p));
}

HoverIndexScope::HoverIndexScope(IGraphics* graphics, int savedIndex) : ui(graphics) {
  if (ui == nullptr) return;
  // The current index is captured for the destructor; with no UI, neither the constructor nor the
  // destructor does anything.
  previousIndex = ui->GetMouseOverIdx();
  ui->SetMouseOverIdx(savedIndex);
}

HoverIndexScope::~HoverIndexScope() {
  if (ui != nullptr) ui->SetMouseOverIdx(previousIndex);
}
