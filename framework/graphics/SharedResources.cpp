#include "framework/graphics/SharedResources.h"

#include "framework/ResidentLibrary.h"
#include "framework/graphics/ResourceLibrary.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// --- Pixels ---

SharedPixels::SharedPixels(cairo_surface_t* owner) : image(owner) {}

SharedPixels::~SharedPixels() {
  cairo_surface_destroy(image);
}

int SharedPixels::Width() const {
  return cairo_image_surface_get_width(image);
}

int SharedPixels::Height() const {
  return cairo_image_surface_get_height(image);
}

cairo_surface_t* SharedPixels::Wrap() const {
  return cairo_image_surface_create_for_data(cairo_image_surface_get_data(image),
                                             cairo_image_surface_get_format(image), Width(),
                                             Height(), cairo_image_surface_get_stride(image));
}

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

// The artwork's design resolution is half its stored resolution.
constexpr int kStoredScale = 2;

} // namespace

std::shared_ptr<const SharedPixels> DecodePng(std::span<const unsigned char> png) {
  if (png.empty()) return nullptr;
  PngReader reader{png};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadPngBytes, &reader);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return std::make_shared<const SharedPixels>(surface);
}

ScaledStrip ScaleStrip(const SharedPixels& stored, float drawScale, int nFrames, bool horizontal) {
  if (nFrames < 1) nFrames = 1;
  const int storedFrameW = horizontal ? stored.Width() / nFrames : stored.Width();
  const int storedFrameH = horizontal ? stored.Height() : stored.Height() / nFrames;
  const double factor = drawScale / static_cast<double>(kStoredScale);
  const int frameW = std::max(1, static_cast<int>(std::lround(storedFrameW * factor)));
  const int frameH = std::max(1, static_cast<int>(std::lround(storedFrameH * factor)));
  const int stripW = horizontal ? frameW * nFrames : frameW;
  const int stripH = horizontal ? frameH : frameH * nFrames;

  cairo_surface_t* source = stored.Wrap();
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
    const bool same = frameW == storedFrameW && frameH == storedFrameH;
    cairo_pattern_set_filter(pattern, same ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(frame);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(source);
  cairo_surface_flush(strip);
  return {std::make_shared<const SharedPixels>(strip), frameW, frameH};
}

namespace {

// What a cairo font face needs kept alive: the FreeType face, its library and
// the font bytes. cairo may keep a face in its caches after everybody let go
// of it and release it later on any thread, so every face has a FreeType
// library of its own and frees everything itself, with a function of this
// library: the library stays loaded once it has made a face.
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

cairo_font_face_t* MakeFontFace(std::span<const unsigned char> fontFile) {
  if (fontFile.empty()) return nullptr;
  KeepThisLibraryLoaded();
  auto owner = std::make_unique<FaceOwner>();
  owner->bytes = std::make_unique<unsigned char[]>(fontFile.size());
  std::memcpy(owner->bytes.get(), fontFile.data(), fontFile.size());
  if (FT_Init_FreeType(&owner->library) != 0) return nullptr;
  if (FT_New_Memory_Face(owner->library, owner->bytes.get(), static_cast<FT_Long>(fontFile.size()),
                         0, &owner->face) != 0)
    return nullptr;
  cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(owner->face, 0);
  if (cairo_font_face_set_user_data(face, &kFaceOwnerKey, owner.get(), ReleaseFaceOwner) !=
      CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    return nullptr;
  }
  owner.release(); // now the face's
  return face;
}

struct ScaledKey {
  float drawScale;
  int nFrames;
  bool horizontal;
  bool operator==(const ScaledKey&) const = default;
};

struct StripEntry {
  std::shared_ptr<const SharedPixels> stored;
  // Most recently asked for first.
  std::vector<std::pair<ScaledKey, ScaledStrip>> scaled;
};

// A strip keeps this many draw scales; an editor that is resized through
// many scales does not leave them all behind.
constexpr size_t kKeptScales = 2;

struct Store {
  int holders = 0;
  std::map<const unsigned char*, StripEntry> strips;
};

// The store of strips exists while anyone holds it: made by the first
// holder, deleted by the last, so that no pixels stay while no editor or
// plug-in needs them. The lock is constant-initialised and has nothing to
// tear down.
std::mutex storeMutex;
Store* store = nullptr;

// Whether bytes may be shared under their address (and the caller holds the lock).
bool Shareable(std::span<const unsigned char> bytes) {
  return store != nullptr && !bytes.empty() && ResourceLibrary::LivesForProcess(bytes);
}

// The font faces of compiled-in fonts, made at their first use and kept
// until the library is unloaded (which, once it made one, is at the end of
// the process). cairo keeps the scaled fonts it made of a face in caches of
// its own, under the face, after their last user: a face made anew for each
// editor (each LV2 UI instance is a plug-in instance of its own) would leave
// another face with its copy of the font in those caches at every close,
// while one face for all of them finds its scaled fonts there again.
class FaceStore {
public:
  ~FaceStore() {
    for (auto& [bytes, face] : faces) cairo_font_face_destroy(face);
  }
  // A new reference to the face of the bytes, made at the first call.
  cairo_font_face_t* Face(std::span<const unsigned char> fontFile) {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = faces.find(fontFile.data());
    if (it == faces.end()) {
      cairo_font_face_t* face = MakeFontFace(fontFile);
      if (face == nullptr) return nullptr;
      it = faces.emplace(fontFile.data(), face).first;
    }
    return cairo_font_face_reference(it->second);
  }
  int Count() {
    std::lock_guard<std::mutex> lock(mutex);
    return static_cast<int>(faces.size());
  }

private:
  std::mutex mutex;
  std::map<const unsigned char*, cairo_font_face_t*> faces;
};

FaceStore faceStore;

} // namespace

namespace SharedResources {

Hold::Hold() {
  std::lock_guard<std::mutex> lock(storeMutex);
  if (store == nullptr) store = new Store;
  ++store->holders;
}

Hold::~Hold() {
  std::unique_ptr<Store> released; // deleted after the lock is let go
  std::lock_guard<std::mutex> lock(storeMutex);
  if (--store->holders > 0) return;
  released.reset(store);
  store = nullptr;
}

std::shared_ptr<const SharedPixels> Strip(std::span<const unsigned char> png) {
  std::lock_guard<std::mutex> lock(storeMutex);
  if (!Shareable(png)) return DecodePng(png);
  if (auto it = store->strips.find(png.data()); it != store->strips.end()) return it->second.stored;
  std::shared_ptr<const SharedPixels> decoded = DecodePng(png);
  if (decoded) store->strips[png.data()].stored = decoded;
  return decoded;
}

ScaledStrip Scaled(std::span<const unsigned char> png,
                   const std::shared_ptr<const SharedPixels>& stored, float drawScale, int nFrames,
                   bool horizontal) {
  nFrames = std::max(nFrames, 1);
  std::lock_guard<std::mutex> lock(storeMutex);
  if (!Shareable(png)) return ScaleStrip(*stored, drawScale, nFrames, horizontal);
  auto it = store->strips.find(png.data());
  // Only the strip the store holds for these bytes is shared.
  if (it == store->strips.end() || it->second.stored != stored)
    return ScaleStrip(*stored, drawScale, nFrames, horizontal);
  auto& scaled = it->second.scaled;
  const ScaledKey key{drawScale, nFrames, horizontal};
  auto found = std::find_if(scaled.begin(), scaled.end(),
                            [&key](const auto& entry) { return entry.first == key; });
  if (found == scaled.end()) {
    scaled.insert(scaled.begin(), {key, ScaleStrip(*stored, drawScale, nFrames, horizontal)});
    if (scaled.size() > kKeptScales) scaled.pop_back();
  } else {
    std::rotate(scaled.begin(), found, found + 1);
  }
  return scaled.front().second;
}

cairo_font_face_t* FontFace(std::span<const unsigned char> fontFile) {
  if (fontFile.empty() || !ResourceLibrary::LivesForProcess(fontFile))
    return MakeFontFace(fontFile);
  return faceStore.Face(fontFile);
}

Counts Held() {
  std::lock_guard<std::mutex> lock(storeMutex);
  Counts counts;
  counts.faces = faceStore.Count();
  if (store == nullptr) return counts;
  counts.holders = store->holders;
  counts.strips = static_cast<int>(store->strips.size());
  for (const auto& [bytes, entry] : store->strips)
    counts.scaled += static_cast<int>(entry.scaled.size());
  return counts;
}

} // namespace SharedResources
