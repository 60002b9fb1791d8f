#pragma once

// Comparing pictures of the editor (a window's, a PNG read back).

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

// The pixels of two pictures that differ by more than a tolerance in any
// colour channel (alpha ignored); every pixel counts when the sizes differ.
inline int DifferingPixels(cairo_surface_t* a, cairo_surface_t* b, int tolerance = 0) {
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  const int w = cairo_image_surface_get_width(a);
  const int h = cairo_image_surface_get_height(a);
  if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b))
    return std::max(w * h, 1);
  int differing = 0;
  for (int y = 0; y < h; ++y) {
    const auto* rowA = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a) +
                                                         y * cairo_image_surface_get_stride(a));
    const auto* rowB = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b) +
                                                         y * cairo_image_surface_get_stride(b));
    for (int x = 0; x < w; ++x) {
      for (int shift = 0; shift < 24; shift += 8) {
        const int ca = static_cast<int>((rowA[x] >> shift) & 0xff);
        const int cb = static_cast<int>((rowB[x] >> shift) & 0xff);
        if (std::abs(ca - cb) > tolerance) {
          ++differing;
          break;
        }
      }
    }
  }
  return differing;
}

// A cairo picture (a screenshot, a PNG read back), destroyed with the object.
struct Surface {
  explicit Surface(cairo_surface_t* s) : surface(s) {}
  ~Surface() {
    if (surface) cairo_surface_destroy(surface);
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  bool Valid() const {
    return surface != nullptr && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  }
  int Width() const { return cairo_image_surface_get_width(surface); }
  cairo_surface_t* surface;
};
