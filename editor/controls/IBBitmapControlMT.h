#pragma once

#include "framework/graphics/IBitmapBase.h"
#include "framework/graphics/IControl.h"

// A passive picture (the editor's background): the first frame of its bitmap,
// bound to no parameter, deaf to the mouse. It keeps the bitmap it was built
// with when the editor is rescaled.
class IBBitmapControlMT : public IControl, public IBitmapBase {
public:
  IBBitmapControlMT(int x, int y, const IBitmap& bitmap);

  void Draw(IGraphics& g) override { DrawBitmap(g, *this); }
};
