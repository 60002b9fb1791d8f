#pragma once

#include "framework/graphics/DrawingSurface.h"
#include "framework/graphics/IColor.h"

// The headless drawing surface: an image in memory.
class ImageDrawingSurface : public DrawingSurface {
public:
  ImageDrawingSurface(int width, int height);
  ~ImageDrawingSurface() override;
  ImageDrawingSurface(const ImageDrawingSurface&) = delete;
  ImageDrawingSurface& operator=(const ImageDrawingSurface&) = delete;

  cairo_surface_t* Surface() override { return image; }
  int PixelWidth() const override { return width; }
  int PixelHeight() const override { return height; }
  void SetPixelSize(int newWidth, int newHeight) override;

  // The colour of one pixel, unpremultiplied; black with alpha 0 outside.
  IColor PixelAt(int x, int y) const;

private:
  cairo_surface_t* image = nullptr;
  int width = 0;
  int height = 0;
};
