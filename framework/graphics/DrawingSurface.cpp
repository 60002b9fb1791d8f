/*
 * Writes a drawing surface's picture to a PNG file, flushing pending drawing first; returns false
 * when there is no surface or cairo fails.
 */
#include "framework/graphics/DrawingSurface.h"

#include <cairo.h>

bool DrawingSurface::WritePNG(const std::string& path) {
  cairo_surface_t* surface = Surface();
  if (surface == nullptr) return false;
  cairo_surface_flush(surface);
  return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}
