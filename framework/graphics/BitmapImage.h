#pragma once

#include "framework/graphics/CairoTypes.h"

#include <memory>
#include <span>

// The decoded artwork of a film strip, stored at twice the design resolution,
// with its frames scaled for the draw scale in use. Scaling is done once per
// draw scale, frame by frame so that no frame bleeds into its neighbour;
// drawing then copies whole pixels.
class BitmapImage {
public:
  // The artwork's design resolution is half its stored resolution.
  static constexpr int kStoredScale = 2;

  // Decodes a PNG; null when the bytes are not one.
  static std::shared_ptr<BitmapImage> FromPng(std::span<const unsigned char> png);

  explicit BitmapImage(cairo_surface_t* decoded);
  ~BitmapImage();
  BitmapImage(const BitmapImage&) = delete;
  BitmapImage& operator=(const BitmapImage&) = delete;

  int StoredWidth() const { return storedWidth; }
  int StoredHeight() const { return storedHeight; }

  // The frames at a draw scale, each frameWidth x frameHeight pixels, laid out
  // as in the stored strip. Made on the first call for a scale; a call for
  // another scale replaces it.
  struct Scaled {
    cairo_surface_t* surface = nullptr;
    int frameWidth = 0;
    int frameHeight = 0;
  };
  const Scaled& ScaledFrames(float drawScale, int nFrames, bool horizontal);

private:
  void ReleaseScaled();

  cairo_surface_t* source;
  int storedWidth;
  int storedHeight;
  Scaled scaled;
  float scaledFor = 0.0f;
  int scaledFrames = 0;
  bool scaledHorizontal = false;
};
