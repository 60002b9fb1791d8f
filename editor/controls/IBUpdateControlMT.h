#pragma once

#include "framework/graphics/IBitmapBase.h"
#include "framework/graphics/IControl.h"

// The update icon: a two-frame bitmap (frame 2 while the mouse is over it)
// that sends its action code to the plug-in's parameter-change handler when
// clicked. It is bound to no parameter and ignores every value pushed into
// it; drags, double clicks and the wheel do nothing.
class IBUpdateControlMT : public IControl, public IBitmapBase {
public:
  // clickAction: -1 for none.
  IBUpdateControlMT(int x, int y, const IBitmap& bitmap, int clickAction);

  void OnMouseDown(float x, float y, const MouseModifiers& mod) override;
  void OnMouseDblClick(float, float, const MouseModifiers&) override {}
  void OnMouseOver(float x, float y, const MouseModifiers& mod) override;
  void OnMouseOut() override;
  void Draw(IGraphics& g) override;
  void SetValue(double, int = 0) override {}

  bool IsHovered() const { return hovered; }

private:
  int clickAction;
  bool hovered = false;
};
