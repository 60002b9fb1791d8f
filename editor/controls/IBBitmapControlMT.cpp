/*
 * Builds the picture control at (x, y), sized from its bitmap.
 */
#include "editor/controls/IBBitmapControlMT.h"

IBBitmapControlMT::IBBitmapControlMT(int x, int y, const IBitmap& bitmap)
    : IControl(FrameBounds(static_cast<float>(x), static_cast<float>(y), bitmap)),
      IBitmapBase(bitmap) {}
