#pragma once

#include "framework/graphics/IBitmap.h"
#include "framework/graphics/IRect.h"

class IControl;
class IGraphics;

// The film-strip part of a bitmap control: frame k (from 1) of N shows the
// normalised value v for k = clamp(int(v (N - 1) + 0.5) + 1, 1, N), frame 1
// when N < 2; frames are drawn centred in the control's rectangle with the
// control's blend.
class IBitmapBase {
public:
  explicit IBitmapBase(const IBitmap& bitmap) : bitmap(bitmap) {}
  virtual ~IBitmapBase() = default;

  const IBitmap& GetBitmap() const { return bitmap; }
  void SetBitmap(const IBitmap& newBitmap) { bitmap = newBitmap; }

  // The frame that shows a normalised value.
  int FrameForValue(double value) const;
  // The rectangle of one frame (design size) with its top-left corner at x, y.
  static IRect FrameBounds(float x, float y, const IBitmap& bitmap);

  // Draws a frame, centred in the control's rectangle, with its blend.
  void DrawBitmapFrame(IGraphics& g, const IControl& control, int frame) const;
  // Draws the frame of the control's value.
  void DrawBitmap(IGraphics& g, const IControl& control) const;
  // Loads the bitmap again by its resource name, frames and orientation, at
  // the editor's current scale.
  void ReloadBitmap(IGraphics& g);

protected:
  IBitmap bitmap;
};
