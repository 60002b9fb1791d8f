#pragma once

#include "framework/graphics/CairoTypes.h"
#include "framework/graphics/IRect.h"

#include <string>

// Mouse pointer shapes the editor asks for.
enum class CursorShape { Arrow, ResizeCorner };

// Where an editor's frames go: a cairo surface of the editor's pixel size
// (design size times draw scale) and the pointer over it. The headless image
// surface only keeps pictures and records; a window surface shows them.
class DrawingSurface {
public:
  virtual ~DrawingSurface() = default;

  // The surface frames are drawn into; it stays valid until SetPixelSize.
  virtual cairo_surface_t* Surface() = 0;
  virtual int PixelWidth() const = 0;
  virtual int PixelHeight() const = 0;
  virtual void SetPixelSize(int width, int height) = 0;

  // A frame was drawn into these pixel rectangles.
  virtual void FrameDone(const IRect* pixelRegions, int count) {
    (void)pixelRegions;
    (void)count;
  }

  // The pointer: shown or hidden, moved to a pixel position, its shape.
  virtual void ShowCursor(bool show) { (void)show; }
  virtual void MoveCursor(float pixelX, float pixelY) {
    (void)pixelX;
    (void)pixelY;
  }
  virtual void SetCursorShape(CursorShape shape) { (void)shape; }

  // The editor needs the keys typed (a text entry is open) or no longer
  // does. A window takes the keyboard focus while held and gives it back to
  // whoever had it; otherwise the keys stay with the host, which passes on
  // those it wants the editor to see.
  virtual void HoldKeyboard(bool hold) { (void)hold; }

  // Writes what the surface holds as a PNG file.
  bool WritePNG(const std::string& path);
};
