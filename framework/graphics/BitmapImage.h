#pragma once

#include "framework/graphics/CairoTypes.h"
#include "framework/graphics/SharedResources.h"

#include <memory>
#include <span>

// One editor's hold on the artwork of a film strip, stored at twice the
// design resolution, and on its frames scaled for the draw scale in use. The
// pixels are the process's shared ones (SharedResources): decoded once and
// scaled once per draw scale, frame by frame so that no frame bleeds into its
// neighbour; the editor draws from surfaces of its own over them, copying
// whole pixels.
class BitmapImage {
public:
  // The artwork's design resolution is half its stored resolution.
  static constexpr int kStoredScale = 2;

  // The strip of PNG bytes; null when the bytes are not one.
  static std::shared_ptr<BitmapImage> FromPng(std::span<const unsigned char> png);

  BitmapImage(std::span<const unsigned char> png, std::shared_ptr<const SharedPixels> stored);
  ~BitmapImage();
  BitmapImage(const BitmapImage&) = delete;
  BitmapImage& operator=(const BitmapImage&) = delete;

  int StoredWidth() const { return stored->Width(); }
  int StoredHeight() const { return stored->Height(); }

  // The frames at a draw scale, each frameWidth x frameHeight pixels, laid out
  // as in the stored strip. Taken on the first call for a scale; a call for
  // another scale replaces it.
  struct Scaled {
    cairo_surface_t* surface = nullptr;
    int frameWidth = 0;
    int frameHeight = 0;
  };
  const Scaled& ScaledFrames(float drawScale, int nFrames, bool horizontal);

private:
  void ReleaseScaled();

  std::span<const unsigned char> png; // names the strip to the shared resources
  std::shared_ptr<const SharedPixels> stored;
  std::shared_ptr<const SharedPixels> scaledPixels;
  Scaled scaled;
  float scaledFor = 0.0f;
  int scaledFrames = 0;
  bool scaledHorizontal = false;
};
