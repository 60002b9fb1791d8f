#pragma once

#include "framework/graphics/IGraphics.h"

// The editor's graphics on Linux, the platform class the plug-in creates for
// its editor. Until the window layer gives it a window surface it draws into
// an image (headless), which the tests and the command-line host use.
class IGraphicsLinux : public IGraphics {
public:
  IGraphicsLinux(IEditorDelegate& delegate, int width, int height, int fps, float scale)
      : IGraphics(delegate, width, height, fps, scale) {}
};
