/*
 * Implements the shared cairo helpers: image and context creation with fixed text options, colour
 * and gradient wrappers, rounded-rectangle paths, and text measurement and placement. All text
 * uses three FreeType faces, loaded into a function-local static on the first FontFace call and
 * kept until the process ends. TextWidth, CapHeight and DrawText each select the face and size
 * themselves, so callers do not need to set a font first.
 */
#include "tools/artwork/Canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>
#include <string>

#ifndef VANTO_DEJAVU_DIR
#define VANTO_DEJAVU_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace artwork {
namespace {

// The faces are loaded once and kept for the life of the process: cairo keeps
// its own references to font faces in caches, so they must never go away
// under it.
class FontFaces {
public:
  // Each face is loaded from its FontPath file, and any failure throws. If construction throws,
  // the static stays unbuilt and the next FontFace call tries again.
  FontFaces() {
    if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType did not start");
    for (Face f : {Face::Bold, Face::CondensedBold, Face::Regular}) {
      FT_Face face = nullptr;
      if (FT_New_Face(library, FontPath(f), 0, &face) != 0)
        throw std::runtime_error(std::string("cannot load the font ") + FontPath(f));
      // The array is indexed by the enum's value, so its three slots match the three Face values.
      faces[static_cast<int>(f)] = cairo_ft_font_face_create_for_ft_face(face, 0);
    }
  }
  cairo_font_face_t* Get(Face f) const { return faces[static_cast<int>(f)]; }

private:
  FT_Library library = nullptr;
  cairo_font_face_t* faces[3] = {};
};

cairo_font_face_t* FontFace(Face f) {
  // The faces are built on the first call.
  static const FontFaces fonts;
  return fonts.Get(f);
}

void SelectFont(cairo_t* cr, const TextLook& look) {
  cairo_set_font_face(cr, FontFace(look.face));
  cairo_set_font_size(cr, look.size);
}

} // namespace

const char* FontPath(Face face) {
  switch (face) {
  case Face::Bold:
    return VANTO_DEJAVU_DIR "/DejaVuSans-Bold.ttf";
  case Face::CondensedBold:
    return VANTO_DEJAVU_DIR "/DejaVuSansCondensed-Bold.ttf";
  case Face::Regular:
    return VANTO_DEJAVU_DIR "/DejaVuSans.ttf";
  }
  return "";
}

Surface MakeImage(int width, int height) {
  // Cairo reports a failed creation through the surface's status rather than a null pointer, so
  // the status is what gets checked. On the throw, the unique_ptr destroys the surface.
  Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot create an image of " + std::to_string(width) + " x " +
                             std::to_string(height));
  return s;
}

Context MakeContext(cairo_surface_t* surface) {
  Context cr(cairo_create(surface));
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  // Cairo copies the options into the context, which is why they can be destroyed on the next
  // line.
  cairo_set_font_options(cr.get(), options);
  cairo_font_options_destroy(options);
  return cr;
}

void SetColour(cairo_t* cr, Rgb c, double alpha) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

Pattern LinearGradient(double x0, double y0, double x1, double y1) {
  return Pattern(cairo_pattern_create_linear(x0, y0, x1, y1));
}

Pattern RadialGradient(double cx, double cy, double r0, double r1) {
  return Pattern(cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1));
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
  constexpr double kQuarter = 1.5707963267948966;
  // A radius of zero or less draws a square-cornered rectangle.
  if (radius <= 0) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  // Starting a new sub-path stops cairo joining the first arc to the current point. The arcs then
  // go clockwise from the top-right corner.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - radius, y + radius, radius, -kQuarter, 0);
  cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, kQuarter);
  cairo_arc(cr, x + radius, y + h - radius, radius, kQuarter, 2 * kQuarter);
  cairo_arc(cr, x + radius, y + radius, radius, 2 * kQuarter, 3 * kQuarter);
  cairo_close_path(cr);
}

double TextWidth(cairo_t* cr, const TextLook& look, std::string_view text) {
  SelectFont(cr, look);
  const std::string s(text);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  // The tracking counts the gaps between characters, not after the last one. "HF" with tracking
  // 1.5 is the advance plus 1.5.
  if (look.tracking == 0 || s.size() < 2) return e.x_advance;
  return e.x_advance + look.tracking * static_cast<double>(s.size() - 1);
}

double CapHeight(cairo_t* cr, const TextLook& look) {
  SelectFont(cr, look);
  cairo_text_extents_t e;
  cairo_text_extents(cr, "H", &e);
  return e.height;
}

void DrawText(cairo_t* cr, const TextLook& look, std::string_view text, double x, double centreY,
              Align align) {
  const double width = TextWidth(cr, look, text);
  double left = x;
  if (align == Align::Centre) left = x - width / 2;
  if (align == Align::Right) left = x - width;
  // The baseline sits half a capital height below centreY, which centres the capitals on that
  // line.
  const double baseline = centreY + CapHeight(cr, look) / 2;
  SelectFont(cr, look);
  if (look.tracking == 0) {
    const std::string s(text);
    cairo_move_to(cr, left, baseline);
    cairo_show_text(cr, s.c_str());
    return;
  }
  // Letter-spaced labels: one character at a time (the labels are ASCII).
  double pen = left;
  // Each byte is drawn as its own glyph, so this path handles only single-byte characters. The pen
  // moves by the glyph's advance plus the tracking.
  for (char ch : text) {
    const char glyph[2] = {ch, '\0'};
    cairo_text_extents_t e;
    cairo_text_extents(cr, glyph, &e);
    cairo_move_to(cr, pen, baseline);
    cairo_show_text(cr, glyph);
    pen += e.x_advance + look.tracking;
  }
}

} // namespace artwork
