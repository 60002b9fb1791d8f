/*
 * Turns mouse gestures into value changes for a knob-like control. A press copies the current
 * value into dragValue, the running value that each drag moves; each drag adds its scaled movement
 * and passes the result to SetValue; the release ends the cursor hiding that the press began. The
 * wheel and a double click act on the value directly instead.
 */
#include "framework/graphics/IKnobControlBase.h"

#include "framework/graphics/IGraphics.h"

#include <algorithm>

IKnobControlBase::IKnobControlBase(const IRect& bounds, int paramIdx, KnobDirection dir,
                                   double knobGearing)
    : IControl(bounds, paramIdx), direction(dir), gearing(knobGearing) {}

void IKnobControlBase::OnMouseDown(float, float, const MouseModifiers&) {
  pressed = true;
  dragValue = GetValue();
  if (hideCursorOnDrag && GetUI() != nullptr) GetUI()->HideMouseCursor(true, true);
}

void IKnobControlBase::OnMouseUp(float, float, const MouseModifiers&) {
  pressed = false;
  if (hideCursorOnDrag && GetUI() != nullptr) GetUI()->HideMouseCursor(false);
}

void IKnobControlBase::OnMouseDrag(float, float, float dX, float dY, const MouseModifiers&) {
  SetValue(ApplyDrag(dX, dY, gearing));
  SetDirty(true);
}

double IKnobControlBase::ApplyDrag(float dX, float dY, double dragGearing) {
  const IRect& b = GetKnobDragBounds();
  // In double precision: the running value adds many small moves.
  const double h = static_cast<double>(b.T) - b.B;
  const double w = static_cast<double>(b.R) - b.L;
  double delta = 0.0;
  switch (direction) {
  // h is negative because T lies above B, so an upward drag (negative dY) raises the value: with a
  // 100-pixel height, gearing 4 and dY of -10, delta is 0.1 and the value rises by 0.025.
  case KnobDirection::Vertical:
    delta = b.H() > 0.0f ? dY / h : 0.0;
    break;
  case KnobDirection::VerticalReversed:
    delta = b.H() > 0.0f ? -dY / h : 0.0;
    break;
  case KnobDirection::Horizontal:
    delta = b.W() > 0.0f ? dX / w : 0.0;
    break;
  }
  dragValue = std::clamp(dragValue + delta / dragGearing, 0.0, 1.0);
  return dragValue;
}

void IKnobControlBase::OnMouseDblClick(float, float, const MouseModifiers&) {
  PromptUserInput();
}

void IKnobControlBase::OnMouseWheel(float, float, const MouseModifiers&, float d) {
  SetValue(GetValue() + 0.01 * d);
  SetDirty(true);
}
