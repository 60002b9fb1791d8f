#pragma once

#include "framework/graphics/ImageDrawingSurface.h"

class EditorWindow;

// The drawing surface of an editor with a window: frames are drawn into an
// image of the editor's pixel size (as headless, so both pictures are the
// same), and each frame's drawn rectangles are copied to the window. The
// pointer and keyboard requests go to the window, which must outlive the
// surface's use.
class WindowDrawingSurface : public ImageDrawingSurface {
public:
  WindowDrawingSurface(EditorWindow& window, int width, int height);

  void SetPixelSize(int width, int height) override;
  void FrameDone(const IRect* pixelRegions, int count) override;
  void ShowCursor(bool show) override;
  void MoveCursor(float pixelX, float pixelY) override;
  void SetCursorShape(CursorShape shape) override;
  void HoldKeyboard(bool hold) override;

private:
  EditorWindow& window;
};
