#pragma once

#include "framework/graphics/CairoTypes.h"
#include "framework/graphics/DrawingSurface.h"
#include "framework/graphics/IRect.h"

// The platform's window of an open editor inside a host's window, as the
// editor's drawing surface uses it (framework/x11: X11EditorWindow,
// framework/win32: Win32EditorWindow).
class EditorWindow {
public:
  virtual void SetPixelSize(int width, int height) = 0;
  // Copies these pixel rectangles of the editor's picture to the window.
  virtual void Present(cairo_surface_t* picture, const IRect* pixelRegions, int count) = 0;
  // The cursor over the window: hidden during a knob drag, else its shape.
  void ShowCursor(bool show) {
    cursorShown = show;
    ApplyCursor();
  }
  void SetCursorShape(CursorShape shape) {
    cursorShape = shape;
    ApplyCursor();
  }
  virtual void WarpPointer(float pixelX, float pixelY) = 0;
  // Takes the keyboard focus and the window's keys (hold), or gives the focus
  // back to the window that had it and lets keys go to the host again.
  virtual void HoldKeyboard(bool hold) = 0;

protected:
  ~EditorWindow() = default;
  // Puts the cursor that cursorShown and cursorShape ask for on the window.
  virtual void ApplyCursor() = 0;

  bool cursorShown = true;
  CursorShape cursorShape = CursorShape::Arrow;
};
