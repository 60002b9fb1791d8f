#pragma once

#include "framework/graphics/IBKnobControl.h"
#include "framework/graphics/IColor.h"
#include "framework/graphics/MouseModifiers.h"
#include "framework/graphics/TextStyle.h"

#include <string>

// A knob drawn from a vertical film strip. A vertical drag turns it (ten
// times finer with the build's fine modifier), a click with the build's reset
// modifier resets it, the wheel steps it; a value box with the parameter's
// display text shows while the mouse is over it or always, and a double click
// opens a text entry over that box unless prompts are disabled.
class IBKnobMultiControlMT : public IBKnobControl {
public:
  // direction: 0 vertical (up raises), 1 horizontal (right raises), 2
  // vertical reversed (down raises). entryLength: the most characters the
  // text entry takes; the value box is as wide as that many "0".
  // valueBoxAlign: 0 top, 1 middle, 2 bottom of the knob. farAlignOffset:
  // added to the box's right edge when the text is far aligned.
  IBKnobMultiControlMT(int x, int y, int paramIdx, const IBitmap& bitmap,
                       const TextStyle& textStyle, const IColor& valueBoxColor, int entryLength,
                       int direction, double gearing, bool promptDisabled, bool showValueOnHover,
                       bool showUnit, int valueBoxAlign, bool alwaysShowValue, bool drawValueBox,
                       float farAlignOffset);

  void OnMouseDown(float x, float y, const MouseModifiers& mod) override;
  void OnMouseUp(float x, float y, const MouseModifiers& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const MouseModifiers& mod) override;
  void OnMouseDblClick(float x, float y, const MouseModifiers& mod) override;
  void OnMouseWheel(float x, float y, const MouseModifiers& mod, float d) override;
  void OnMouseOver(float x, float y, const MouseModifiers& mod) override;
  void OnMouseOut() override;
  void Draw(IGraphics& g) override;
  void SetValueFromUserInput(double value, int valIdx = 0) override;

  // The value box: as wide and high as the entry template in the text
  // style, centred horizontally, placed vertically by valueBoxAlign.
  IRect GetValueTextRect();

  bool IsHovered() const { return hovered; }
  // The modifiers of the mouse event in progress.
  const MouseModifiers& GetMouseMods() const { return mouseMods; }

private:
  void RedrawWithValueBox();

  bool showUnit;
  bool hovered = false;
  bool showValueOnHover;
  bool alwaysShowValue;
  bool drawValueBox;
  IColor valueBoxColor;
  int valueBoxAlign;
  std::string entryTemplate;
  MouseModifiers mouseMods;
  bool wheelInUnits = false;
  int savedHoverIndex = -1;
  float farAlignOffset;
};
