#pragma once

#include "framework/graphics/MouseModifiers.h"

class IControl;
class IGraphics;
class IParam;

// What the knobs and value fields share in how they change their value by
// dragging, by the wheel and by typed text.

// A parameter that takes only multiples of its step: bound, snapping, with a
// step and a range.
bool IsSteppedParam(const IParam* param);

// The value a drag sets: for a stepped parameter, the plain value is cut down
// to a multiple of the step (counted from 0), so a drag passing 2.7 with step
// 1 sets 2; otherwise the drag value itself.
double SnapDragValue(const IParam* param, double dragValue);

// How a wheel step on a stepped parameter is rounded: to the step's grid
// (knobs) or to three decimals (value fields).
enum class WheelRounding { StepGrid, ThreeDecimals };

// The value after one wheel notch (d > 0: away from the user) from the
// current normalised value: the build's wheel step for a continuous parameter
// (not clamped; setting dirty clamps), exactly one step for a stepped one,
// kept within its range.
double WheelValue(const IParam* param, double current, float d, const MouseModifiers& mod,
                  WheelRounding rounding);

// A wheel step in the parameter's own units: the grid is 3 with Ctrl, 0.1
// with Shift, else 1; the current plain value is rounded to the grid and
// moved by one grid step in the notch's direction (+1 or -1). Sets the
// control's value; the caller sets it dirty.
void StepValueInUnits(IControl& control, const MouseModifiers& mod, double notch);

// While it lives, the editor's hovered-control index is the one saved when a
// text entry was opened, so that a typed value arrives as if the mouse were
// still over the control that asked for it; afterwards it is put back.
class HoverIndexScope {
public:
  HoverIndexScope(IGraphics* ui, int savedIndex);
  ~HoverIndexScope();
  HoverIndexScope(const HoverIndexScope&) = delete;
  HoverIndexScope& operator=(const HoverIndexScope&) = delete;

private:
  IGraphics* ui;
  int previousIndex = -1;
};
