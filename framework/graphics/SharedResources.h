#pragma once

#include "framework/graphics/CairoTypes.h"

#include <memory>
#include <span>

// Pixels in one of cairo's image formats that never change once made, so
// that editors on different threads may read them at once. Nobody draws with
// the surface that owns them: each user draws from a surface of its own over
// them (Wrap), since cairo's image surfaces are not safe to share between
// threads.
class SharedPixels {
public:
  // Takes the image surface (finished, flushed) as the owner of the pixels.
  explicit SharedPixels(cairo_surface_t* image);
  ~SharedPixels();
  SharedPixels(const SharedPixels&) = delete;
  SharedPixels& operator=(const SharedPixels&) = delete;

  int Width() const;
  int Height() const;
  // A new surface over the pixels, for one user; destroy it before the pixels go.
  cairo_surface_t* Wrap() const;

private:
  cairo_surface_t* image;
};

// A film strip's frames at one draw scale, each frameWidth x frameHeight
// pixels, laid out as in the stored strip.
struct ScaledStrip {
  std::shared_ptr<const SharedPixels> pixels;
  int frameWidth = 0;
  int frameHeight = 0;
};

// Decodes a PNG; null when the bytes are not one.
std::shared_ptr<const SharedPixels> DecodePng(std::span<const unsigned char> png);

// The frames of a strip stored at twice the design resolution, scaled for a
// draw scale frame by frame, so that no frame bleeds into its neighbour: box
// filtering when shrinking, bilinear when enlarging, a plain copy at 2.0.
ScaledStrip ScaleStrip(const SharedPixels& stored, float drawScale, int nFrames, bool horizontal);

// The decoded film strips, their frames at the draw scales in use and the
// font faces of the process, made once and shared by every editor of every
// plug-in instance, so that opening an editor again decodes nothing. Strips
// are kept while anything holds them (each plug-in instance does for its
// whole life, each editor while it exists) and released with the last
// holder; font faces are kept from their first use until the library goes,
// which, once it has made one, is at the end of the process (cairo's caches
// keep what it made of a face and release it later with our function). Only
// resources whose bytes live as long as the process (the compiled-in ones)
// are shared, under the address of their bytes; others are made for the
// caller alone. Safe to call from any thread but the audio thread.
namespace SharedResources {

class Hold {
public:
  Hold();
  ~Hold();
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
};

// The decoded strip of PNG bytes, or null when they are not a PNG.
std::shared_ptr<const SharedPixels> Strip(std::span<const unsigned char> png);

// The frames of that strip at a draw scale. The last two scales asked for
// are kept for each strip; others live as long as their users.
ScaledStrip Scaled(std::span<const unsigned char> png,
                   const std::shared_ptr<const SharedPixels>& stored, float drawScale, int nFrames,
                   bool horizontal);

// A font face of TrueType bytes with a reference for the caller, or null when
// they are no font.
cairo_font_face_t* FontFace(std::span<const unsigned char> fontFile);

// What is held now, for tests.
struct Counts {
  int holders = 0;
  int strips = 0;
  int scaled = 0;
  int faces = 0;
};
Counts Held();

} // namespace SharedResources
