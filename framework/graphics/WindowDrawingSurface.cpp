/*
 * Passes an image drawing surface's window-facing calls to its EditorWindow. A resize goes to the
 * image first and then to the window, and each finished frame is presented from the image's
 * surface. Cursor and keyboard requests go straight to the window.
 */
#include "framework/graphics/WindowDrawingSurface.h"

#include "framework/graphics/EditorWindow.h"

WindowDrawingSurface::WindowDrawingSurface(EditorWindow& w, int width, int height)
    : ImageDrawingSurface(width, height), window(w) {}

void WindowDrawingSurface::SetPixelSize(int width, int height) {
  ImageDrawingSurface::SetPixelSize(width, height);
  // The window gets the size the image reports after its own resize, so the two always match.
  window.SetPixelSize(PixelWidth(), PixelHeight());
}

void WindowDrawingSurface::FrameDone(const IRect* pixelRegions, int count) {
  window.Present(Surface(), pixelRegions, count);
}

void WindowDrawingSurface::ShowCursor(bool show) {
  window.ShowCursor(show);
}

void WindowDrawingSurface::MoveCursor(float pixelX, float pixelY) {
  window.WarpPointer(pixelX, pixelY);
}

void WindowDrawingSurface::SetCursorShape(CursorShape shape) {
  window.SetCursorShape(shape);
}

void WindowDrawingSurface::HoldKeyboard(bool hold) {
  window.HoldKeyboard(hold);
}
