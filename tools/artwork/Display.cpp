#include "tools/artwork/Palette.h"
#include "tools/artwork/Pieces.h"

namespace artwork {

void DrawDisplayWindow(cairo_t* cr, double x, double y, double w, double h, double radius) {
  using namespace palette;
  // Bezel: dark outline with a faint light edge below, as if set into the panel.
  RoundedRect(cr, x - 1, y - 1, w + 2, h + 2.5, radius + 1);
  SetColour(cr, kEdgeLight, 0.55);
  cairo_fill(cr);
  RoundedRect(cr, x - 1, y - 1, w + 2, h + 2, radius + 1);
  SetColour(cr, kGroove);
  cairo_fill(cr);

  RoundedRect(cr, x, y, w, h, radius);
  Pattern face = LinearGradient(0, y, 0, y + h);
  AddStop(face.get(), 0, kDisplayTop);
  AddStop(face.get(), 1, kDisplayBottom);
  cairo_set_source(cr, face.get());
  cairo_fill(cr);

  // Inner shadow along the top edge.
  cairo_save(cr);
  RoundedRect(cr, x, y, w, h, radius);
  cairo_clip(cr);
  Pattern shade = LinearGradient(0, y, 0, y + 3);
  AddStop(shade.get(), 0, Hex(0x000000), 0.35);
  AddStop(shade.get(), 1, Hex(0x000000), 0.0);
  cairo_set_source(cr, shade.get());
  cairo_paint(cr);
  cairo_restore(cr);
}

void DrawDisplay(cairo_t* cr, double w, double h, std::string_view text, double textSize,
                 bool menuMark, Face face) {
  DrawDisplayWindow(cr, 1, 1, w - 2, h - 2.5, 2.5);
  TextLook look{face, textSize, 0.0};
  SetColour(cr, palette::kDisplayText);
  if (!menuMark) {
    DrawText(cr, look, text, w / 2, h / 2 - 0.25, Align::Centre);
    return;
  }
  // Text centred in the space left of the mark, made smaller when it would not fit.
  const double mark = h * 0.26;
  const double markX = w - 4 - mark;
  const double room = markX - mark / 2 - 8;
  const double width = TextWidth(cr, look, text);
  if (width > room) look.size *= room / width;
  DrawText(cr, look, text, (markX - mark / 2) / 2 + 1, h / 2 - 0.25, Align::Centre);
  SetColour(cr, palette::kDisplayText, 0.75);
  cairo_move_to(cr, markX - mark / 2, h / 2 - mark * 0.35);
  cairo_line_to(cr, markX + mark / 2, h / 2 - mark * 0.35);
  cairo_line_to(cr, markX, h / 2 + mark * 0.45);
  cairo_close_path(cr);
  cairo_fill(cr);
}

} // namespace artwork
