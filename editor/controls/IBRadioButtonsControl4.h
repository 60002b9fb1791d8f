#pragma once

#include "framework/graphics/IBitmap.h"
#include "framework/graphics/IControl.h"
#include "framework/graphics/MouseModifiers.h"

#include <array>

// Four buttons bound to one parameter, each with its own rectangle and
// two-frame bitmap (frame 2: lit). Without toggle mode the value is the
// index of the lit button (0..3); in toggle mode it is the lit button's
// number (1..4), clicking the lit button turns it off (0: none lit). The
// buttons draw what the parameter holds; a value outside the mode's range
// lights none. A double click is a second click.
class IBRadioButtonsControl4 : public IControl {
public:
  // bounds encloses the four button rectangles; a button whose rectangle is
  // all zeros takes no clicks.
  IBRadioButtonsControl4(const IRect& bounds, int paramIdx, const IRect& rect1,
                         const IBitmap& bitmap1, const IRect& rect2, const IBitmap& bitmap2,
                         const IRect& rect3, const IBitmap& bitmap3, const IRect& rect4,
                         const IBitmap& bitmap4, bool toggleMode);

  void OnMouseDown(float x, float y, const MouseModifiers& mod) override;
  void OnMouseUp(float x, float y, const MouseModifiers& mod) override;
  void Draw(IGraphics& g) override;

  // The modifiers of the click in progress; all clear between clicks.
  const MouseModifiers& GetMouseMods() const { return mouseMods; }

private:
  MouseModifiers mouseMods;
  std::array<IRect, 4> buttonRects;
  std::array<IBitmap, 4> bitmaps;
  bool toggleMode;
};
