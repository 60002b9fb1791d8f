/*
 * Keeps the font faces an editor loaded, each under a key. Load stores a face made from font bytes
 * once per key, Find looks it up, and the destructor releases every stored face.
 */
#include "framework/graphics/FontLibrary.h"

#include "framework/graphics/SharedResources.h"

#include <cairo.h>

FontLibrary::~FontLibrary() {
  for (auto& [key, face] : faces) cairo_font_face_destroy(face);
}

bool FontLibrary::Load(const std::string& key, std::span<const unsigned char> fontFile) {
  // A key that is already loaded keeps its first face, and the new bytes are not used.
  if (faces.count(key) != 0) return true;
  cairo_font_face_t* face = SharedResources::FontFace(fontFile);
  if (face == nullptr) return false;
  faces.emplace(key, face);
  return true;
}

cairo_font_face_t* FontLibrary::Find(std::string_view key) const {
  auto it = faces.find(key);
  return it == faces.end() ? nullptr : it->second;
}
