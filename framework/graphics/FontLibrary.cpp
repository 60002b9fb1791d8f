#include "framework/graphics/FontLibrary.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <memory>

namespace {

// What a cairo font face needs kept alive: the FreeType face, its library and
// the font bytes. cairo may keep a face in its caches after the editor let go
// of it and release it later on any thread, so every face has a FreeType
// library of its own and frees everything itself.
struct FaceOwner {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::unique_ptr<unsigned char[]> bytes;

  ~FaceOwner() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

const cairo_user_data_key_t kFaceOwnerKey{};

void ReleaseFaceOwner(void* owner) {
  delete static_cast<FaceOwner*>(owner);
}

} // namespace

FontLibrary::~FontLibrary() {
  for (auto& [key, face] : faces) cairo_font_face_destroy(face);
}

bool FontLibrary::Load(const std::string& key, std::span<const unsigned char> fontFile) {
  if (faces.count(key) != 0) return true;
  if (fontFile.empty()) return false;
  auto owner = std::make_unique<FaceOwner>();
  owner->bytes = std::make_unique<unsigned char[]>(fontFile.size());
  std::memcpy(owner->bytes.get(), fontFile.data(), fontFile.size());
  if (FT_Init_FreeType(&owner->library) != 0) return false;
  if (FT_New_Memory_Face(owner->library, owner->bytes.get(), static_cast<FT_Long>(fontFile.size()),
                         0, &owner->face) != 0)
    return false;
  cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(owner->face, 0);
  if (cairo_font_face_set_user_data(face, &kFaceOwnerKey, owner.get(), ReleaseFaceOwner) !=
      CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    return false;
  }
  owner.release(); // now the face's
  faces.emplace(key, face);
  return true;
}

cairo_font_face_t* FontLibrary::Find(std::string_view key) const {
  auto it = faces.find(key);
  return it == faces.end() ? nullptr : it->second;
}
