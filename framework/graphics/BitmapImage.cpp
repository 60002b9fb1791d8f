#include "framework/graphics/BitmapImage.h"

#include <cairo.h>

#include <cmath>
#include <cstring>

namespace {

struct PngReader {
  std::span<const unsigned char> bytes;
  size_t pos = 0;
};

cairo_status_t ReadPngBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* reader = static_cast<PngReader*>(closure);
  if (reader->bytes.size() - reader->pos < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reader->bytes.data() + reader->pos, length);
  reader->pos += length;
  return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::shared_ptr<BitmapImage> BitmapImage::FromPng(std::span<const unsigned char> png) {
  if (png.empty()) return nullptr;
  PngReader reader{png};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadPngBytes, &reader);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return std::make_shared<BitmapImage>(surface);
}

BitmapImage::BitmapImage(cairo_surface_t* decoded)
    : source(decoded), storedWidth(cairo_image_surface_get_width(decoded)),
      storedHeight(cairo_image_surface_get_height(decoded)) {}

BitmapImage::~BitmapImage() {
  ReleaseScaled();
  cairo_surface_destroy(source);
}

void BitmapImage::ReleaseScaled() {
  if (scaled.surface != nullptr) cairo_surface_destroy(scaled.surface);
  scaled = {};
  scaledFor = 0.0f;
}

const BitmapImage::Scaled& BitmapImage::ScaledFrames(float drawScale, int nFrames,
                                                     bool horizontal) {
  if (nFrames < 1) nFrames = 1;
  if (scaled.surface != nullptr && scaledFor == drawScale && scaledFrames == nFrames &&
      scaledHorizontal == horizontal)
    return scaled;
  ReleaseScaled();

  const int storedFrameW = horizontal ? storedWidth / nFrames : storedWidth;
  const int storedFrameH = horizontal ? storedHeight : storedHeight / nFrames;
  const double factor = drawScale / static_cast<double>(kStoredScale);
  const int frameW = std::max(1, static_cast<int>(std::lround(storedFrameW * factor)));
  const int frameH = std::max(1, static_cast<int>(std::lround(storedFrameH * factor)));
  const int stripW = horizontal ? frameW * nFrames : frameW;
  const int stripH = horizontal ? frameH : frameH * nFrames;

  cairo_surface_t* strip = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, stripW, stripH);
  cairo_t* cr = cairo_create(strip);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  for (int k = 0; k < nFrames; ++k) {
    const int srcX = horizontal ? k * storedFrameW : 0;
    const int srcY = horizontal ? 0 : k * storedFrameH;
    const int dstX = horizontal ? k * frameW : 0;
    const int dstY = horizontal ? 0 : k * frameH;
    // Each frame on its own, padded at its edges, so the filter never reads
    // the neighbouring frame.
    cairo_surface_t* frame =
        cairo_surface_create_for_rectangle(source, srcX, srcY, storedFrameW, storedFrameH);
    cairo_save(cr);
    cairo_rectangle(cr, dstX, dstY, frameW, frameH);
    cairo_clip(cr);
    cairo_translate(cr, dstX, dstY);
    cairo_scale(cr, static_cast<double>(frameW) / storedFrameW,
                static_cast<double>(frameH) / storedFrameH);
    cairo_set_source_surface(cr, frame, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    // Box filtering when shrinking, bilinear when enlarging; a 1:1 copy at 2x.
    const bool same = frameW == storedFrameW && frameH == storedFrameH;
    cairo_pattern_set_filter(pattern, same ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(frame);
  }
  cairo_destroy(cr);
  cairo_surface_flush(strip);

  scaled = {strip, frameW, frameH};
  scaledFor = drawScale;
  scaledFrames = nFrames;
  scaledHorizontal = horizontal;
  return scaled;
}
