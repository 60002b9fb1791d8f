/*
 * An image drawing surface that passes its finished frames and its pointer and keyboard requests
 * to an X11EditorWindow. The editor draws into the image, and FrameDone copies the changed pixel
 * regions into the window.
 */
#include "framework/x11/X11DrawingSurface.h"

#include "framework/x11/X11EditorWindow.h"

X11DrawingSurface::X11DrawingSurface(X11EditorWindow& w, int width, int height)
    : ImageDrawingSurface(width, height), window(w) {}

void X11DrawingSurface::SetPixelSize(int width, int height) {
  // The image is resized first; the window then takes the image's resulting size.
  ImageDrawingSurface::SetPixelSize(width, height);
  window.SetPixelSize(PixelWidth(), PixelHeight());
}

void X11DrawingSurface::FrameDone(const IRect* pixelRegions, int count) {
  window.Present(Surface(), pixelRegions, count);
}

void X11DrawingSurface::ShowCursor(bool show) {
  window.ShowCursor(show);
}

void X11DrawingSurface::MoveCursor(float pixelX, float pixelY) {
  window.WarpPointer(pixelX, pixelY);
}

void X11DrawingSurface::SetCursorShape(CursorShape shape) {
  window.SetCursorShape(shape);
}

void X11DrawingSurface::HoldKeyboard(bool hold) {
  window.HoldKeyboard(hold);
}
