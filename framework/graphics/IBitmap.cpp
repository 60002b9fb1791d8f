/*
 * Builds a film strip over shared artwork with never fewer than one frame, so the frame-size
 * divisions in the header cannot divide by zero.
 */
#include "framework/graphics/IBitmap.h"

#include "framework/graphics/BitmapImage.h"

#include <algorithm>

IBitmap::IBitmap(std::shared_ptr<BitmapImage> img, int frames, bool framesAreHorizontal,
                 std::string name)
    : image(std::move(img)), nFrames(std::max(frames, 1)), horizontal(framesAreHorizontal),
      resourceName(std::move(name)) {
  // Without artwork the width and height stay 0. The division is integer, so an odd stored size
  // rounds down.
  if (image) {
    width = image->StoredWidth() / BitmapImage::kStoredScale;
    height = image->StoredHeight() / BitmapImage::kStoredScale;
  }
}
