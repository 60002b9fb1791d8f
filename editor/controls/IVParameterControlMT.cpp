/*
 * A text value field built on the knob base. A mouse down records the modifiers and may reset to
 * the default, and drags go through the base's drag math and are snapped to the parameter's step.
 * The wheel steps in normalised terms, or in units when wheelInUnits is set. A double click opens
 * a text entry, and its typed result is applied with the saved hover index put back through
 * HoverIndexScope.
 */
#include "editor/controls/IVParameterControlMT.h"

#include "editor/controls/KnobGestures.h"
#include "editor/controls/MouseConventions.h"
#include "editor/controls/ValueDisplayText.h"
#include "framework/graphics/IGraphics.h"

IVParameterControlMT::IVParameterControlMT(const IRect& rect, int paramIdx,
                                           const TextStyle& textStyle, int direction,
                                           double fieldGearing, bool promptDisabled, bool unit)
    : IKnobControlBase(rect, paramIdx,
                       direction == 0 ? KnobDirection::Vertical : KnobDirection::Horizontal,
                       fieldGearing),
      style(DefaultParamControlStyle()), showUnit(unit) {
  SetText(textStyle);
  SetPromptDisabled(promptDisabled);
}

void IVParameterControlMT::OnMouseDown(float x, float y, const MouseModifiers& mod) {
  mouseMods = mod;
  // The drag starts from the value before a reset.
  IKnobControlBase::OnMouseDown(x, y, mod);
  // The reset targets the value index under the click.
  if (IsResetModifier(mod)) SetValueToDefault(GetValIdxForPos(x, y));
}

void IVParameterControlMT::OnMouseUp(float x, float y, const MouseModifiers& mod) {
  IKnobControlBase::OnMouseUp(x, y, mod);
  mouseMods = {};
}

void IVParameterControlMT::OnMouseDrag(float, float, float dX, float dY,
                                       const MouseModifiers& mod) {
  if (IsResetModifier(mod)) return;
  const double dragGearing = IsFineModifier(mod) ? gearing * 10.0 : gearing;
  // With no parameter or an unstepped one, SnapDragValue passes the drag value through unchanged.
  SetValue(SnapDragValue(GetParam(), ApplyDrag(dX, dY, dragGearing)));
  SetDirty(true);
}

void IVParameterControlMT::OnMouseDblClick(float x, float y, const MouseModifiers&) {
  if (IsPromptDisabled() || GetUI() == nullptr) return;
  // The hovered index is saved now because the typed text may arrive after the mouse has moved on.
  savedHoverIndex = GetUI()->GetMouseOverIdx();
  PromptUserInput(GetRECT(), GetValIdxForPos(x, y));
}

void IVParameterControlMT::OnMouseWheel(float, float, const MouseModifiers& mod, float d) {
  mouseMods = mod;
  if (wheelInUnits)
    StepValueInUnits(*this, mod, d > 0.0f ? 1.0 : -1.0);
  else
    SetValue(WheelValue(GetParam(), GetValue(), d, mod, WheelRounding::ThreeDecimals));
  SetDirty(true);
  // Modifiers are cleared right after SetDirty, so they are visible only to what runs inside it.
  mouseMods = {};
}

void IVParameterControlMT::SetValueFromUserInput(double value, int valIdx) {
  // The scope's destructor puts the previous hover index back once the base call returns.
  HoverIndexScope hover(GetUI(), savedHoverIndex);
  IKnobControlBase::SetValueFromUserInput(value, valIdx);
}

void IVParameterControlMT::Draw(IGraphics& g) {
  const IRect& r = GetRECT();
  if (drawBox) {
    // The box is filled with fillPattern, not with style.fillColor.
    g.FillRoundRect(fillPattern, r, style.cornerRadius, &GetBlend());
    if (style.drawFrame)
      g.DrawRoundRect(style.frameColor, r, style.cornerRadius, &GetBlend(), style.frameThickness);
  }
  const IParam* param = GetParam();
  if (param == nullptr) return;
  g.DrawText(ValueTextStyle(*this), ValueDisplayText(*param, showUnit), r);
}
