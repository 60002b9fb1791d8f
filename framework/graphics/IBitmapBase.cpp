/*
 * Maps control values to film-strip frames and draws them through the editor. It also loads the
 * strip again by name when the scale changes.
 */
#include "framework/graphics/IBitmapBase.h"

#include "framework/graphics/IControl.h"
#include "framework/graphics/IGraphics.h"

#include <algorithm>

int IBitmapBase::FrameForValue(double value) const {
  const int n = bitmap.N();
  // A strip with a single frame always shows frame 1.
  if (n < 2) return 1;
  // Rounds to the nearest frame. With 5 frames, 0.5 gives int(2.5) + 1 = 3, 1.0 gives 5 and 0
  // gives 1. Values outside 0..1 land on the first or last frame.
  return std::clamp(static_cast<int>(value * (n - 1) + 0.5) + 1, 1, n);
}

IRect IBitmapBase::FrameBounds(float x, float y, const IBitmap& bitmap) {
  return {x, y, x + static_cast<float>(bitmap.FW()), y + static_cast<float>(bitmap.FH())};
}

void IBitmapBase::DrawBitmapFrame(IGraphics& g, const IControl& control, int frame) const {
  g.DrawBitmap(bitmap, control.GetRECT(), frame, &control.GetBlend());
}

void IBitmapBase::DrawBitmap(IGraphics& g, const IControl& control) const {
  DrawBitmapFrame(g, control, FrameForValue(control.GetValue()));
}

void IBitmapBase::ReloadBitmap(IGraphics& g) {
  // A bitmap without a resource name is kept as it is.
  if (!bitmap.GetResourceName().empty())
    bitmap = g.LoadBitmap(bitmap.GetResourceName(), bitmap.N(), bitmap.GetFramesAreHorizontal());
}
