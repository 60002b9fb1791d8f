#include "framework/graphics/ISwitchControlBase.h"

ISwitchControlBase::ISwitchControlBase(const IRect& bounds, int paramIdx, ActionFunction action,
                                       int states)
    : IControl(bounds, paramIdx, std::move(action)), numStates(states) {}

void ISwitchControlBase::OnMouseDown(float, float, const MouseModifiers&) {
  pressed = true;
  const double step = numStates < 2 ? 1.0 : 1.0 / (numStates - 1);
  double v = GetValue() + step;
  // Past the last state (allowing for rounding in the steps): back to the first.
  if (v > 1.001) v = 0.0;
  SetValue(v);
  SetDirty(true);
}

void ISwitchControlBase::OnMouseUp(float, float, const MouseModifiers&) {
  pressed = false;
  SetDirty(false);
}
