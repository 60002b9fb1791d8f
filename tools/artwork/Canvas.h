// Drawing helpers shared by every piece of artwork: colours, cairo surfaces
// with ownership, the DejaVu faces through FreeType, text placement and the
// rounded shapes the panel is built from. All coordinates are design pixels;
// the strips are drawn through a 2x scale.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string_view>

namespace artwork {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

// 0xRRGGBB.
constexpr Rgb Hex(std::uint32_t rgb) {
  return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}

// Blend of two colours: t = 0 gives a, 1 gives b.
constexpr Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct PatternDeleter {
  void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;
using Pattern = std::unique_ptr<cairo_pattern_t, PatternDeleter>;

// A cleared ARGB image of width x height pixels.
Surface MakeImage(int width, int height);
// A context on the surface with the text options every piece of artwork uses
// (grey antialiasing, no hinting, so glyph shapes do not depend on the scale).
Context MakeContext(cairo_surface_t* surface);

void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);
// Adds a colour stop to a gradient.
void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0);
Pattern LinearGradient(double x0, double y0, double x1, double y1);
Pattern RadialGradient(double cx, double cy, double r0, double r1);

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);

enum class Face { Bold, CondensedBold, Regular };
enum class Align { Left, Centre, Right };

struct TextLook {
  Face face = Face::Bold;
  double size = 10.0;
  double tracking = 0.0; // extra space after each character, in design pixels
};

// Width of the text as drawn with the look.
double TextWidth(cairo_t* cr, const TextLook& look, std::string_view text);
// Height of a capital letter of the look, used to centre labels on a line.
double CapHeight(cairo_t* cr, const TextLook& look);
// Draws the text with its capitals vertically centred on centreY; x is the
// left edge, the centre or the right edge depending on align. Uses the
// current source.
void DrawText(cairo_t* cr, const TextLook& look, std::string_view text, double x, double centreY,
              Align align);

// Path of the font file behind a face (for the tests and the messages).
const char* FontPath(Face face);

} // namespace artwork
