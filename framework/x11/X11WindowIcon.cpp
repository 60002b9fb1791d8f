/*
 * Decodes PNG bytes from memory with cairo, reading them through a callback that moves a cursor
 * over the buffer. For each requested side it paints the picture scaled into a fresh square ARGB32
 * surface. It then appends the side twice and the unpremultiplied pixels. Sides of zero or less
 * are skipped, so the result can hold fewer pictures than were asked for.
 */
#include "framework/x11/X11WindowIcon.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

namespace {

struct PngReader {
  const unsigned char* data;
  size_t size;
  size_t position;
};

// cairo asks for exact byte counts, and a request that runs past the end fails the decode instead
// of reading outside the buffer. Subtracting first keeps the test free of overflow, because
// position never passes size.
cairo_status_t ReadPng(void* closure, unsigned char* out, unsigned int length) {
  auto* reader = static_cast<PngReader*>(closure);
  if (reader->size - reader->position < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, reader->data + reader->position, length);
  reader->position += length;
  return CAIRO_STATUS_SUCCESS;
}

// cairo's pixels carry their colour multiplied by alpha; the icon's do not.
uint32_t Unpremultiplied(uint32_t pixel) {
  const uint32_t alpha = pixel >> 24;
  // A fully transparent pixel becomes 0 and an opaque one is already unpremultiplied, so neither
  // is divided.
  if (alpha == 0 || alpha == 255) return alpha == 0 ? 0 : pixel;
  const auto channel = [&](int shift) {
    const uint32_t value = (pixel >> shift) & 0xff;
    // Divides with rounding to the nearest value: alpha 128 and stored 64 give (16320 + 64) / 128
    // = 128. The min caps any rounding above 255.
    return std::min<uint32_t>(255, (value * 255 + alpha / 2) / alpha) << shift;
  };
  return (alpha << 24) | channel(16) | channel(8) | channel(0);
}

} // namespace

std::vector<uint32_t> WindowIconFromPng(const unsigned char* png, size_t size,
                                        const std::vector<int>& sizes) {
  PngReader reader{png, size, 0};
  cairo_surface_t* picture = cairo_image_surface_create_from_png_stream(&ReadPng, &reader);
  std::vector<uint32_t> icon;
  // A failed decode still yields a surface in an error state, which is destroyed below, and the
  // icon stays empty.
  if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    for (const int side : sizes) {
      if (side <= 0 || width <= 0 || height <= 0) continue;
      cairo_surface_t* scaled = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
      cairo_t* cr = cairo_create(scaled);
      // Each axis is scaled on its own, so a picture that is not square is stretched. For example,
      // 256x128 into 48 scales by 0.1875 and 0.375.
      cairo_scale(cr, static_cast<double>(side) / width, static_cast<double>(side) / height);
      cairo_set_source_surface(cr, picture, 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
      cairo_paint(cr);
      cairo_destroy(cr);
      // The surface is flushed so that the painting reaches the pixel data before it is read
      // directly.
      cairo_surface_flush(scaled);
      icon.push_back(static_cast<uint32_t>(side));
      icon.push_back(static_cast<uint32_t>(side));
      const unsigned char* rows = cairo_image_surface_get_data(scaled);
      const int stride = cairo_image_surface_get_stride(scaled);
      for (int y = 0; y < side; ++y) {
        // Rows lie stride bytes apart, which can exceed side * 4, so each row is found by stride.
        const auto* row = reinterpret_cast<const uint32_t*>(rows + static_cast<size_t>(y) * stride);
        for (int x = 0; x < side; ++x) icon.push_back(Unpremultiplied(row[x]));
      }
      cairo_surface_destroy(scaled);
    }
  }
  cairo_surface_destroy(picture);
  return icon;
}
