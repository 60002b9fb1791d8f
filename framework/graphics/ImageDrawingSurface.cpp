/*
 * Wraps one cairo ARGB32 image surface that it owns and destroys. The surface is recreated only
 * when the size changes, and sizes below 1 become 1.
 */
#include "framework/graphics/ImageDrawingSurface.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

ImageDrawingSurface::ImageDrawingSurface(int w, int h) {
  SetPixelSize(w, h);
}

ImageDrawingSurface::~ImageDrawingSurface() {
  cairo_surface_destroy(image);
}

void ImageDrawingSurface::SetPixelSize(int newWidth, int newHeight) {
  newWidth = std::max(newWidth, 1);
  newHeight = std::max(newHeight, 1);
  // An unchanged size keeps the surface and its pixels.
  if (image != nullptr && newWidth == width && newHeight == height) return;
  if (image != nullptr) cairo_surface_destroy(image);
  width = newWidth;
  height = newHeight;
  image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

IColor ImageDrawingSurface::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  // Flushing makes drawing still pending in cairo reach the data read below.
  cairo_surface_flush(image);
  const unsigned char* row = cairo_image_surface_get_data(image) +
                             static_cast<size_t>(y) * cairo_image_surface_get_stride(image);
  uint32_t pixel;
  // In ARGB32 each pixel is a native-endian 32-bit word with alpha in the top byte and colours
  // premultiplied.
  std::memcpy(&pixel, row + static_cast<size_t>(x) * 4, sizeof(pixel));
  const int a = static_cast<int>(pixel >> 24);
  auto channel = [a](uint32_t premultiplied) {
    // Unpremultiplies with rounding. Example: alpha 128 and stored 64 give (64*255 + 64) / 128 =
    // 128.
    return a == 0 ? 0 : static_cast<int>((premultiplied * 255 + a / 2) / static_cast<uint32_t>(a));
  };
  return {a, channel((pixel >> 16) & 0xff), channel((pixel >> 8) & 0xff), channel(pixel & 0xff)};
}
