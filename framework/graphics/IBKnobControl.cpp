/*
 * Constructors and rescale handling for the film-strip knob. The position constructor delegates to
 * the rectangle one, with a rectangle exactly one frame in size.
 */
#include "framework/graphics/IBKnobControl.h"

#include "framework/graphics/IGraphics.h"

IBKnobControl::IBKnobControl(float x, float y, const IBitmap& bitmap, int paramIdx,
                             KnobDirection direction, double gearing)
    : IBKnobControl(FrameBounds(x, y, bitmap), bitmap, paramIdx, direction, gearing) {}

IBKnobControl::IBKnobControl(const IRect& bounds, const IBitmap& bitmap, int paramIdx,
                             KnobDirection direction, double gearing)
    : IKnobControlBase(bounds, paramIdx, direction, gearing), IBitmapBase(bitmap) {}

// Without an editor there is nothing to reload from, so a knob that is not attached keeps its
// bitmap.
void IBKnobControl::OnRescale() {
  if (GetUI() != nullptr) ReloadBitmap(*GetUI());
}
