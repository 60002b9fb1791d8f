#pragma once

#include "framework/graphics/CairoTypes.h"

#include <map>
#include <span>
#include <string>
#include <string_view>

// The fonts an editor loaded, each under the key that text styles name; the
// faces are the process's shared ones (SharedResources).
class FontLibrary {
public:
  FontLibrary() = default;
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Loads TrueType bytes (copied) under a key; a key already loaded keeps its
  // font. False when the bytes are no font.
  bool Load(const std::string& key, std::span<const unsigned char> fontFile);
  // The font under a key, or null.
  cairo_font_face_t* Find(std::string_view key) const;

private:
  std::map<std::string, cairo_font_face_t*, std::less<>> faces;
};
