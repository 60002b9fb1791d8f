#pragma once

#include "framework/graphics/IControl.h"

// A control that steps through its states on each click: the value grows by
// 1 / (N - 1) for N states (by 1 when N < 2) and returns to 0 once past 1; a
// double click is a second click.
class ISwitchControlBase : public IControl {
public:
  ISwitchControlBase(const IRect& bounds, int paramIdx = kNoParameter,
                     ActionFunction action = nullptr, int numStates = 2);

  void OnMouseDown(float x, float y, const MouseModifiers& mod) override;
  void OnMouseUp(float x, float y, const MouseModifiers& mod) override;

  int GetNumStates() const { return numStates; }
  bool IsPressed() const { return pressed; }

protected:
  int numStates;
  bool pressed = false;
};
