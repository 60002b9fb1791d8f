/*
 * Constructors and rescale handling for the film-strip switch. The position constructor delegates
 * to the rectangle one, with a rectangle one frame in size.
 */
#include "framework/graphics/IBSwitchControl.h"

#include "framework/graphics/IGraphics.h"

IBSwitchControl::IBSwitchControl(float x, float y, const IBitmap& bitmap, int paramIdx,
                                 ActionFunction action)
    : IBSwitchControl(FrameBounds(x, y, bitmap), bitmap, paramIdx, std::move(action)) {}

// The switch gets one state per frame of the bitmap, so a five-frame strip gives five states.
IBSwitchControl::IBSwitchControl(const IRect& bounds, const IBitmap& bitmap, int paramIdx,
                                 ActionFunction action)
    : ISwitchControlBase(bounds, paramIdx, std::move(action), bitmap.N()), IBitmapBase(bitmap) {}

void IBSwitchControl::OnRescale() {
  if (GetUI() != nullptr) ReloadBitmap(*GetUI());
}
