#pragma once

#include <memory>
#include <string>

class BitmapImage;

// A film strip: the decoded artwork (stored at twice the design resolution),
// its size at design resolution, the number of frames, whether the frames sit
// side by side (else stacked top to bottom) and the resource it came from.
// Copies share the artwork.
class IBitmap {
public:
  IBitmap() = default;
  IBitmap(std::shared_ptr<BitmapImage> image, int nFrames, bool framesAreHorizontal,
          std::string resourceName);

  // False when the artwork could not be found or decoded.
  bool IsValid() const { return image != nullptr; }
  int W() const { return width; }
  int H() const { return height; }
  int N() const { return nFrames; }
  bool GetFramesAreHorizontal() const { return horizontal; }
  // One frame at design resolution.
  int FW() const { return horizontal ? width / nFrames : width; }
  int FH() const { return horizontal ? height : height / nFrames; }
  const std::string& GetResourceName() const { return resourceName; }

  BitmapImage* GetImage() const { return image.get(); }

private:
  std::shared_ptr<BitmapImage> image;
  int width = 0;
  int height = 0;
  int nFrames = 1;
  bool horizontal = false;
  std::string resourceName;
};
