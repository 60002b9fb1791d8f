#pragma once

#include "framework/graphics/IBitmapBase.h"
#include "framework/graphics/IKnobControlBase.h"

// A knob drawn from a film strip: the frame of its value.
class IBKnobControl : public IKnobControlBase, public IBitmapBase {
public:
  // At x, y with the size of one frame.
  IBKnobControl(float x, float y, const IBitmap& bitmap, int paramIdx = kNoParameter,
                KnobDirection direction = KnobDirection::Vertical, double gearing = 4.0);
  IBKnobControl(const IRect& bounds, const IBitmap& bitmap, int paramIdx = kNoParameter,
                KnobDirection direction = KnobDirection::Vertical, double gearing = 4.0);

  void Draw(IGraphics& g) override { DrawBitmap(g, *this); }
  // The bitmap is loaded again for the new scale.
  void OnRescale() override;
};
