/*
 * Four bitmap buttons sharing one parameter. A mouse down stores the modifiers and sets the value
 * of any button rectangle under the click, either as its index or, in toggle mode, as its number
 * or 0. Draw reads the parameter back and gives frame 2 to the button it selects. The modifiers
 * stay readable through GetMouseMods until the mouse up clears them.
 */
#include "editor/controls/IBRadioButtonsControl4.h"

#include "core/IParam.h"
#include "framework/graphics/IGraphics.h"

IBRadioButtonsControl4::IBRadioButtonsControl4(const IRect& bounds, int paramIdx,
                                               const IRect& rect1, const IBitmap& bitmap1,
                                               const IRect& rect2, const IBitmap& bitmap2,
                                               const IRect& rect3, const IBitmap& bitmap3,
                                               const IRect& rect4, const IBitmap& bitmap4,
                                               bool toggle)
    : IControl(bounds, paramIdx), buttonRects{rect1, rect2, rect3, rect4}, bitmaps{bitmap1, bitmap2,
                                                                                   bitmap3,
                                                                                   bitmap4},
      toggleMode(toggle) {}

void IBRadioButtonsControl4::OnMouseDown(float x, float y, const MouseModifiers& mod) {
  // Stored before SetDirty runs, so anything reading GetMouseMods during the change sees this
  // click's modifiers.
  mouseMods = mod;
  const IParam* param = GetParam();
  if (param == nullptr) return;
  for (int i = 0; i < 4; ++i) {
    const IRect& r = buttonRects[static_cast<size_t>(i)];
    // The loop does not stop at the first hit; with overlapping rectangles each hit one sets the
    // value in turn, and the last one wins.
    if (r == IRect() || !r.Contains(x, y)) continue;
    double value = i;
    // Toggle example: clicking the second button (i = 1) while the value is 2 sets 0, otherwise it
    // sets 2.
    if (toggleMode) value = static_cast<int>(param->Value()) == i + 1 ? 0 : i + 1;
    SetValue(param->NormalizeValue(value));
    SetDirty(true);
  }
}

void IBRadioButtonsControl4::OnMouseUp(float, float, const MouseModifiers&) {
  mouseMods = {};
}

void IBRadioButtonsControl4::Draw(IGraphics& g) {
  const IParam* param = GetParam();
  if (param == nullptr) return;
  const int number = static_cast<int>(param->Value());
  // The button lit by the current number, counted from 0; none lit is -1.
  int lit = -1;
  if (toggleMode) {
    // A value outside the mode's range returns before any button is drawn. In toggle mode a value
    // of 0 leaves lit at -1, so all four buttons draw frame 1.
    if (number < 0 || number > 4) return;
    lit = number - 1;
  } else {
    if (number < 0 || number > 3) return;
    lit = number;
  }
  for (int i = 0; i < 4; ++i) {
    const size_t k = static_cast<size_t>(i);
    // Each bitmap is drawn into its own rectangle, not into the control's bounds.
    g.DrawBitmap(bitmaps[k], buttonRects[k], i == lit ? 2 : 1, &GetBlend());
  }
}
