#include "tools/artwork/Palette.h"
#include "tools/artwork/Pieces.h"

#include <algorithm>

namespace artwork {

void DrawKey(cairo_t* cr, double w, double h, double inset, double radius, bool lit,
             const Lamp& lamp) {
  using namespace palette;
  const double wellInset = std::max(1.0, inset * 0.3);

  // The well the cap sits in, with a faint light edge at its bottom.
  RoundedRect(cr, wellInset, wellInset + 0.5, w - 2 * wellInset, h - 2 * wellInset,
              radius + inset - wellInset);
  SetColour(cr, kEdgeLight, 0.5);
  cairo_fill(cr);
  RoundedRect(cr, wellInset, wellInset, w - 2 * wellInset, h - 2 * wellInset,
              radius + inset - wellInset);
  SetColour(cr, kWell);
  cairo_fill(cr);

  const double x = inset, y = inset, cw = w - 2 * inset, ch = h - 2 * inset;
  if (lit) {
    // Light spilling from the cap into the well.
    Pattern glow = RadialGradient(w / 2, h / 2, std::min(cw, ch) * 0.35, std::max(w, h) * 0.62);
    AddStop(glow.get(), 0, lamp.colour, 0.75);
    AddStop(glow.get(), 1, lamp.colour, 0.0);
    RoundedRect(cr, wellInset, wellInset, w - 2 * wellInset, h - 2 * wellInset,
                radius + inset - wellInset);
    cairo_set_source(cr, glow.get());
    cairo_fill(cr);
  }

  // Drop shadow of the cap.
  RoundedRect(cr, x, y + 1, cw, ch, radius);
  SetColour(cr, Hex(0x000000), 0.6);
  cairo_fill(cr);

  // The cap: grey when dark, the lamp colour brightening to the centre when lit.
  RoundedRect(cr, x, y, cw, ch, radius);
  if (lit) {
    Pattern body = LinearGradient(0, y, 0, y + ch);
    AddStop(body.get(), 0, Mix(lamp.colour, Hex(0xffffff), 0.35));
    AddStop(body.get(), 0.5, lamp.colour);
    AddStop(body.get(), 1, Mix(lamp.colour, Hex(0x000000), 0.22));
    cairo_set_source(cr, body.get());
    cairo_fill_preserve(cr);
    Pattern hot = RadialGradient(w / 2, h / 2, 0, std::max(cw, ch) * 0.6);
    AddStop(hot.get(), 0, Hex(0xffffff), 0.28);
    AddStop(hot.get(), 1, Hex(0xffffff), 0.0);
    cairo_set_source(cr, hot.get());
    cairo_fill(cr);
  } else {
    Pattern body = LinearGradient(0, y, 0, y + ch);
    AddStop(body.get(), 0, kCapTop);
    AddStop(body.get(), 1, kCapBottom);
    cairo_set_source(cr, body.get());
    cairo_fill(cr);
  }

  // Bevel: a light line along the top edge of the cap and a dark outline.
  cairo_save(cr);
  RoundedRect(cr, x, y, cw, ch, radius);
  cairo_clip(cr);
  RoundedRect(cr, x + 0.5, y + 0.5, cw - 1, ch + 4, std::max(0.0, radius - 0.5));
  SetColour(cr, Hex(0xffffff), lit ? 0.45 : 0.16);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  cairo_restore(cr);
  RoundedRect(cr, x - 0.25, y - 0.25, cw + 0.5, ch + 0.5, radius);
  SetColour(cr, Hex(0x000000), 0.55);
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
}

Rgb KeyLegendColour(bool lit, const Lamp& lamp) {
  return lit ? lamp.litLegend : palette::kCapLegend;
}

} // namespace artwork
