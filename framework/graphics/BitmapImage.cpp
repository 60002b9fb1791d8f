/*
 * Builds an editor's hold on a strip from PNG bytes and keeps one scaled copy of its frames,
 * remade only when the draw scale, frame count or layout changes. The pixels come from the shared
 * resources, and the instance owns only its cairo surface over them.
 */
#include "framework/graphics/BitmapImage.h"

#include <cairo.h>

#include <utility>

std::shared_ptr<BitmapImage> BitmapImage::FromPng(std::span<const unsigned char> png) {
  std::shared_ptr<const SharedPixels> stored = SharedResources::Strip(png);
  if (!stored) return nullptr;
  return std::make_shared<BitmapImage>(png, std::move(stored));
}

BitmapImage::BitmapImage(std::span<const unsigned char> pngBytes,
                         std::shared_ptr<const SharedPixels> storedPixels)
    : png(pngBytes), stored(std::move(storedPixels)) {}

BitmapImage::~BitmapImage() {
  ReleaseScaled();
}

void BitmapImage::ReleaseScaled() {
  // The surface over the pixels goes before them.
  if (scaled.surface != nullptr) cairo_surface_destroy(scaled.surface);
  // The surface was destroyed above, so dropping the scaled pixels now leaves nothing pointing
  // into them.
  scaledPixels.reset();
  scaled = {};
  scaledFor = 0.0f;
}

const BitmapImage::Scaled& BitmapImage::ScaledFrames(float drawScale, int nFrames,
                                                     bool horizontal) {
  // A frame count below one counts as one, so it matches later calls that pass one.
  if (nFrames < 1) nFrames = 1;
  // The scale is compared exactly: asking for 1.5 twice reuses the frames, but 1.5 and then
  // 1.50001 rebuilds them.
  if (scaled.surface != nullptr && scaledFor == drawScale && scaledFrames == nFrames &&
      scaledHorizontal == horizontal)
    return scaled;
  ReleaseScaled();
  ScaledStrip strip = SharedResources::Scaled(png, stored, drawScale, nFrames, horizontal);
  scaledPixels = std::move(strip.pixels);
  scaled = {scaledPixels->Wrap(), strip.frameWidth, strip.frameHeight};
  scaledFor = drawScale;
  scaledFrames = nFrames;
  scaledHorizontal = horizontal;
  return scaled;
}
