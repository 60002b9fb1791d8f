#pragma once

#include "framework/graphics/IColor.h"
#include "framework/graphics/TextStyle.h"

// The look of the value fields' optional box: one process-wide default block,
// copied into every value field when it is built. Of the flags only drawFrame
// is read (a frame around the box); the fill colour and the two text styles
// are carried for completeness and not read.
struct ParamControlStyle {
  bool showLabel = true;
  bool showValue = true;
  bool drawFrame = true;
  float cornerRadius = 0.0f; // rounded box and frame when above 0
  float frameThickness = 1.0f;
  IColor fillColor{255, 0, 0, 0};
  IColor frameColor{255, 200, 200, 200};
  TextStyle labelText = kDefaultTextStyle;
  TextStyle valueText = kDefaultTextStyle;
};

// The default block, filled on first use (after the framework's own default
// text style exists).
const ParamControlStyle& DefaultParamControlStyle();
