#pragma once

#include "editor/controls/ParamControlStyle.h"
#include "framework/graphics/IKnobControlBase.h"
#include "framework/graphics/MouseModifiers.h"
#include "framework/graphics/TextStyle.h"

// A value field: the parameter's display text in the control's rectangle,
// dragged, reset and wheeled like the knobs, with a text entry over the field
// on double click unless prompts are disabled. It keeps the framework's entry
// length of 7 characters.
class IVParameterControlMT : public IKnobControlBase {
public:
  // direction: 0 vertical, any other value horizontal.
  IVParameterControlMT(const IRect& rect, int paramIdx, const TextStyle& textStyle, int direction,
                       double gearing, bool promptDisabled, bool showUnit);

  void OnMouseDown(float x, float y, const MouseModifiers& mod) override;
  void OnMouseUp(float x, float y, const MouseModifiers& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const MouseModifiers& mod) override;
  void OnMouseDblClick(float x, float y, const MouseModifiers& mod) override;
  void OnMouseWheel(float x, float y, const MouseModifiers& mod, float d) override;
  void Draw(IGraphics& g) override;
  void SetValueFromUserInput(double value, int valIdx = 0) override;

  // A filled, framed box behind the text (off unless set).
  void SetDrawBox(bool draw) { drawBox = draw; }
  // The modifiers of the mouse event in progress.
  const MouseModifiers& GetMouseMods() const { return mouseMods; }

private:
  bool wheelInUnits = false;
  MouseModifiers mouseMods;
  bool drawBox = false;
  ParamControlStyle style;
  IColor fillPattern{255, 0, 0, 0};
  bool showUnit;
  int savedHoverIndex = -1;
};
