#pragma once

#include "framework/graphics/IControl.h"

// Which mouse movement turns a knob: up, right, or down.
enum class KnobDirection : int { Vertical = 0, Horizontal = 1, VerticalReversed = 2 };

// A control turned by dragging: a drag over the whole range takes gearing
// times the height (or width) of the drag bounds, the target rectangle. The
// cursor hides during the drag and comes back where it was hidden. The wheel
// moves by 0.01 per notch; a double click prompts for a value.
class IKnobControlBase : public IControl {
public:
  IKnobControlBase(const IRect& bounds, int paramIdx = kNoParameter,
                   KnobDirection direction = KnobDirection::Vertical, double gearing = 4.0);

  void OnMouseDown(float x, float y, const MouseModifiers& mod) override;
  void OnMouseUp(float x, float y, const MouseModifiers& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const MouseModifiers& mod) override;
  void OnMouseDblClick(float x, float y, const MouseModifiers& mod) override;
  void OnMouseWheel(float x, float y, const MouseModifiers& mod, float d) override;

  KnobDirection GetDirection() const { return direction; }
  double GetGearing() const { return gearing; }
  void SetGearing(double newGearing) { gearing = newGearing; }
  bool IsPressed() const { return pressed; }
  double GetDragValue() const { return dragValue; }
  const IRect& GetKnobDragBounds() const { return GetTargetRECT(); }

protected:
  // Moves the drag value by a drag of dX, dY in the control's direction, a
  // whole range taking dragGearing times the drag bounds, kept within 0..1;
  // returns the new drag value.
  double ApplyDrag(float dX, float dY, double dragGearing);

  bool hideCursorOnDrag = true;
  KnobDirection direction;
  double gearing;
  bool pressed = false;
  double dragValue = 0.0; // the drag's running value, 0..1
};
