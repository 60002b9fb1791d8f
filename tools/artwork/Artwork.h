// The editor's film strips: every bitmap the editor loads, with its frame
// count and frame size in design pixels, and how each frame is drawn. The
// strips are stored at twice the design resolution, frames stacked top to
// bottom, as "<FILE NAME IN CAPITALS>@2X.PNG".
#pragma once

#include "tools/artwork/Canvas.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace artwork {

inline constexpr int kStoredScale = 2;

struct Strip {
  std::string fileName; // as the editor names it, e.g. "bypass.png"
  int frames;
  int frameWidth; // design pixels
  int frameHeight;
  // Draws frame `frame` (from 0) into the design-pixel box (0, 0, frameWidth, frameHeight).
  std::function<void(cairo_t*, int frame)> draw;
};

const std::vector<Strip>& Strips();
const Strip* FindStrip(std::string_view fileName);

// "bypass.png" -> "BYPASS@2X.PNG".
std::string ResourceName(std::string_view fileName);

// The whole strip at the stored resolution.
Surface RenderStrip(const Strip& strip);

// Writes every strip into the folder (created if missing) under its resource
// name. Throws std::runtime_error when a file cannot be written.
void WriteStrips(const std::filesystem::path& folder);

} // namespace artwork
