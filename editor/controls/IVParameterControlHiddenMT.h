#pragma once

#include "framework/graphics/IControl.h"

// An invisible control with an empty rectangle: it keeps a parameter bound
// in the editor, takes the values pushed into it, draws nothing and is never
// under the mouse.
class IVParameterControlHiddenMT : public IControl {
public:
  explicit IVParameterControlHiddenMT(int paramIdx) : IControl(IRect(), paramIdx) {}
};
