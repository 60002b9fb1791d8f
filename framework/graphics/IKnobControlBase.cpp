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
  const IRect& b = GetKnobDragBounds();
  double delta = 0.0;
  switch (direction) {
  case KnobDirection::Vertical:
    delta = b.H() > 0.0f ? dY / (b.T - b.B) : 0.0;
    break;
  case KnobDirection::VerticalReversed:
    delta = b.H() > 0.0f ? -dY / (b.T - b.B) : 0.0;
    break;
  case KnobDirection::Horizontal:
    delta = b.W() > 0.0f ? dX / (b.R - b.L) : 0.0;
    break;
  }
  dragValue = std::clamp(dragValue + delta / gearing, 0.0, 1.0);
  SetValue(dragValue);
  SetDirty(true);
}

void IKnobControlBase::OnMouseDblClick(float, float, const MouseModifiers&) {
  PromptUserInput();
}

void IKnobControlBase::OnMouseWheel(float, float, const MouseModifiers&, float d) {
  SetValue(GetValue() + 0.01 * d);
  SetDirty(true);
}
