#pragma once

#include "framework/graphics/IBitmapBase.h"
#include "framework/graphics/ISwitchControlBase.h"

// A switch drawn from a film strip: one state per frame.
class IBSwitchControl : public ISwitchControlBase, public IBitmapBase {
public:
  // At x, y with the size of one frame.
  IBSwitchControl(float x, float y, const IBitmap& bitmap, int paramIdx = kNoParameter,
                  ActionFunction action = nullptr);
  IBSwitchControl(const IRect& bounds, const IBitmap& bitmap, int paramIdx = kNoParameter,
                  ActionFunction action = nullptr);

  void Draw(IGraphics& g) override { DrawBitmap(g, *this); }
  // The bitmap is loaded again for the new scale.
  void OnRescale() override;
};
