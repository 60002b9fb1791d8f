/*
 * Extends the film-strip knob with modifier-aware gestures and a value box. Each mouse handler
 * stores the event's modifiers in mouseMods. Drag and wheel compute the new value through helpers
 * shared with the other knobs, and a hover change redraws the knob together with the box it may
 * show. The rectangle from GetValueTextRect serves drawing, the redraw area and the text entry
 * alike. A double click saves the hovered control index, and the entered value is later applied
 * inside a HoverIndexScope holding it.
 */
#include "editor/controls/IBKnobMultiControlMT.h"

#include "editor/controls/KnobGestures.h"
#include "editor/controls/MouseConventions.h"
#include "editor/controls/ValueDisplayText.h"
#include "framework/graphics/IGraphics.h"

#include <algorithm>

namespace {

// Any other value, negative ones included, gives a horizontal knob.
KnobDirection KnobDirectionOf(int direction) {
  if (direction == 0) return KnobDirection::Vertical;
  if (direction == 2) return KnobDirection::VerticalReversed;
  return KnobDirection::Horizontal;
}

} // namespace

IBKnobMultiControlMT::IBKnobMultiControlMT(int x, int y, int paramIdx, const IBitmap& bitmap,
                                           const TextStyle& textStyle, const IColor& boxColor,
                                           int entryLength, int direction, double knobGearing,
                                           bool promptDisabled, bool valueOnHover, bool unit,
                                           int boxAlign, bool valueAlways, bool valueBox,
                                           float farOffset)
    : IBKnobControl(static_cast<float>(x), static_cast<float>(y), bitmap, paramIdx,
                    KnobDirectionOf(direction), knobGearing),
      showUnit(unit), showValueOnHover(valueOnHover), alwaysShowValue(valueAlways),
      drawValueBox(valueBox), valueBoxColor(boxColor), valueBoxAlign(boxAlign),
      entryTemplate(static_cast<size_t>(std::max(entryLength, 0)), '0'), farAlignOffset(farOffset) {
  SetText(textStyle);
  SetTextEntryLength(entryLength);
  SetPromptDisabled(promptDisabled);
}

void IBKnobMultiControlMT::OnMouseDown(float x, float y, const MouseModifiers& mod) {
  mouseMods = mod;
  // The drag starts from the value before a reset.
  IBKnobControl::OnMouseDown(x, y, mod);
  if (IsResetModifier(mod)) SetValueToDefault(GetValIdxForPos(x, y));
}

void IBKnobMultiControlMT::OnMouseUp(float x, float y, const MouseModifiers& mod) {
  IBKnobControl::OnMouseUp(x, y, mod);
  mouseMods = {};
}

void IBKnobMultiControlMT::OnMouseDrag(float, float, float dX, float dY,
                                       const MouseModifiers& mod) {
  mouseMods = mod;
  // While the reset modifier is held, a drag changes nothing, so the reset value stays.
  if (IsResetModifier(mod)) return;
  // A gearing of 4 becomes 40 with the fine modifier: the finer movement the header describes.
  const double dragGearing = IsFineModifier(mod) ? gearing * 10.0 : gearing;
  SetValue(SnapDragValue(GetParam(), ApplyDrag(dX, dY, dragGearing)));
  SetDirty(true);
}

void IBKnobMultiControlMT::OnMouseDblClick(float x, float y, const MouseModifiers& mod) {
  mouseMods = mod;
  if (IsPromptDisabled() || GetUI() == nullptr) return;
  savedHoverIndex = GetUI()->GetMouseOverIdx();
  IRect r = GetValueTextRect();
  // The entry gets the same widening as the drawn text, so it covers far-aligned text.
  if (GetText().align == TextAlign::Far) r.R += farAlignOffset;
  PromptUserInput(r, GetValIdxForPos(x, y));
}

void IBKnobMultiControlMT::OnMouseWheel(float, float, const MouseModifiers& mod, float d) {
  mouseMods = mod;
  // In unit mode each wheel event steps one unit up or down, whatever the size of d; otherwise the
  // helper uses d and snaps to the step grid.
  if (wheelInUnits)
    StepValueInUnits(*this, mod, d > 0.0f ? 1.0 : -1.0);
  else
    SetValue(WheelValue(GetParam(), GetValue(), d, mod, WheelRounding::StepGrid));
  SetDirty(true);
  // The modifiers are kept only for the length of the wheel event.
  mouseMods = {};
}

void IBKnobMultiControlMT::OnMouseOver(float, float, const MouseModifiers&) {
  // Redrawn only when the hover state changes, not on every move.
  if (hovered) return;
  hovered = true;
  RedrawWithValueBox();
}

void IBKnobMultiControlMT::OnMouseOut() {
  if (!hovered) return;
  hovered = false;
  RedrawWithValueBox();
}

void IBKnobMultiControlMT::RedrawWithValueBox() {
  SetDirty(false);
  // The box may reach beyond the knob: what it covers is drawn again too, so
  // that it appears and goes away whole.
  if (GetUI() == nullptr) return;
  IRect box = GetValueTextRect();
  // A negative offset is not applied here, so the redrawn area is never narrower than the box.
  if (GetText().align == TextAlign::Far) box.R += std::max(farAlignOffset, 0.0f);
  GetUI()->MarkRegionDirty(box);
}

void IBKnobMultiControlMT::SetValueFromUserInput(double value, int valIdx) {
  HoverIndexScope hover(GetUI(), savedHoverIndex);
  IBKnobControl::SetValueFromUserInput(value, valIdx);
}

IRect IBKnobMultiControlMT::GetValueTextRect() {
  const IRect& r = GetRECT();
  IRect text;
  if (GetUI() != nullptr) text = GetUI()->MeasureText(GetText(), entryTemplate);
  const float w = text.W();
  const float h = text.H();
  float top = r.T;
  // A 30 x 12 text on a knob 0 to 60 wide spans 15 to 45; with align 2 and a bottom of 80, its top
  // is 68.
  if (valueBoxAlign == 1) top = r.MH() - h / 2.0f;
  if (valueBoxAlign == 2) top = r.B - h;
  return {r.MW() - w / 2.0f, top, r.MW() + w / 2.0f, top + h};
}

void IBKnobMultiControlMT::Draw(IGraphics& g) {
  DrawBitmap(g, *this);
  // Beyond the knob itself nothing is drawn unless the knob is hovered with showValueOnHover set,
  // or alwaysShowValue is set.
  if (!((hovered && showValueOnHover) || alwaysShowValue)) return;
  const IParam* param = GetParam();
  if (param == nullptr) return;
  const std::string text = ValueDisplayText(*param, showUnit);
  const TextStyle style = ValueTextStyle(*this);
  IRect r = GetValueTextRect();
  // The box keeps full opacity while the control is disabled.
  if (drawValueBox) g.FillRect(valueBoxColor, r);
  // The widening comes after the fill, so only the text, not the filled box, reaches further
  // right.
  if (style.align == TextAlign::Far) r.R += farAlignOffset;
  g.DrawText(style, text, r);
}
