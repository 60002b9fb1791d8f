/*
 * Draws the small round icon buttons, the resize grip and the loudspeaker legend of the dim key
 * with cairo, each in a box whose top-left corner is the origin. The menu and update icons first
 * call DrawRoundButton for the well, cap and hover ring, then stroke their symbol in IconColour,
 * white when hovered and label grey otherwise. DrawDimSymbol takes its centre and size from the
 * caller and fills with whatever source is already set, while DrawResizeGrip sets its own colour.
 */
#include "tools/artwork/Palette.h"
#include "tools/artwork/Pieces.h"

#include <cmath>

namespace artwork {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A round dark button; its symbol is drawn by the caller in IconColour.
void DrawRoundButton(cairo_t* cr, double size, bool hovered) {
  using namespace palette;
  // The cap radius leaves a 1.5 px margin and the well ring reaches 1 px further; for size 24, c
  // is 12, r is 10.5 and the well spans 0.5 to 23.5.
  const double c = size / 2;
  const double r = size / 2 - 1.5;
  // The light disc is drawn 0.75 px lower before the well covers it, so only a thin light crescent
  // shows below the well.
  cairo_arc(cr, c, c + 0.75, r + 1, 0, 2 * kPi);
  SetColour(cr, kEdgeLight, 0.5);
  cairo_fill(cr);
  cairo_arc(cr, c, c, r + 1, 0, 2 * kPi);
  SetColour(cr, kWell);
  cairo_fill(cr);
  Pattern cap = LinearGradient(0, c - r, 0, c + r);
  AddStop(cap.get(), 0, hovered ? Mix(kCapTop, kAccent, 0.25) : kCapTop);
  AddStop(cap.get(), 1, kCapBottom);
  cairo_set_source(cr, cap.get());
  cairo_arc(cr, c, c, r, 0, 2 * kPi);
  cairo_fill(cr);
  // The 1 px accent ring at r - 0.5 lies just inside the cap's edge, so it does not spill into the
  // well.
  if (hovered) {
    SetColour(cr, kAccent);
    cairo_set_line_width(cr, 1.0);
    cairo_arc(cr, c, c, r - 0.5, 0, 2 * kPi);
    cairo_stroke(cr);
  }
}

Rgb IconColour(bool hovered) {
  return hovered ? Hex(0xffffff) : palette::kLabel;
}

} // namespace

void DrawMenuIcon(cairo_t* cr, double size, bool hovered) {
  DrawRoundButton(cr, size, hovered);
  const double c = size / 2;
  const double half = size * 0.22;
  SetColour(cr, IconColour(hovered));
  cairo_set_line_width(cr, 1.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Three bars at offsets -0.16, 0 and +0.16 of the size; for size 24 they sit at y 8.16, 12 and
  // 15.84 and span ±5.28 around the centre, and one stroke after the loop draws all three
  // subpaths.
  for (int i = -1; i <= 1; ++i) {
    cairo_move_to(cr, c - half, c + i * size * 0.16);
    cairo_line_to(cr, c + half, c + i * size * 0.16);
  }
  cairo_stroke(cr);
}

void DrawUpdateIcon(cairo_t* cr, double size, bool hovered) {
  DrawRoundButton(cr, size, hovered);
  const double c = size / 2;
  const double r = size * 0.22;
  SetColour(cr, IconColour(hovered));
  cairo_set_line_width(cr, 1.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // A circular arrow: most of a circle, open at the top right.
  const double from = -0.35 * kPi;
  // The arc starts at -0.35π, up and to the right, and sweeps 1.6π, which leaves a 0.4π gap.
  const double to = from + 1.6 * kPi;
  cairo_arc(cr, c, c, r, from, to);
  cairo_stroke(cr);
  // Arrow head at the start of the arc, pointing along it (clockwise).
  const double ax = c + r * std::cos(from);
  const double ay = c + r * std::sin(from);
  const double head = size * 0.16;
  // (-sin, cos) points toward growing angles, which in cairo's downward y is clockwise on screen.
  // The tip lies 0.9 head ahead along it, and the two base corners lie 0.35 head behind and 0.75
  // head to either side.
  const double tx = -std::sin(from); // tangent, clockwise
  const double ty = std::cos(from);
  cairo_move_to(cr, ax + tx * head * 0.9, ay + ty * head * 0.9);
  cairo_line_to(cr, ax - ty * head * 0.75 - tx * head * 0.35,
                ay + tx * head * 0.75 - ty * head * 0.35);
  cairo_line_to(cr, ax + ty * head * 0.75 - tx * head * 0.35,
                ay - tx * head * 0.75 - ty * head * 0.35);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void DrawDimSymbol(cairo_t* cr, double cx, double cy, double size) {
  // Loudspeaker: magnet block and cone, filled with the current source.
  const double s = size;
  // The magnet spans -0.46 to -0.29 of the size and the cone begins at -0.31, so the two overlap;
  // one fill paints both subpaths.
  cairo_rectangle(cr, cx - 0.46 * s, cy - 0.15 * s, 0.17 * s, 0.3 * s);
  cairo_move_to(cr, cx - 0.31 * s, cy - 0.15 * s);
  cairo_line_to(cr, cx - 0.02 * s, cy - 0.42 * s);
  cairo_line_to(cr, cx - 0.02 * s, cy + 0.42 * s);
  cairo_line_to(cr, cx - 0.31 * s, cy + 0.15 * s);
  cairo_close_path(cr);
  cairo_fill(cr);
  // Arrow pointing down: the level drops.
  const double ax = cx + 0.3 * s;
  // The shaft ends at +0.12 and the head's base sits at +0.1, so they overlap without a gap, and
  // the tip reaches +0.4.
  cairo_set_line_width(cr, 0.11 * s);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, ax, cy - 0.36 * s);
  cairo_line_to(cr, ax, cy + 0.12 * s);
  cairo_stroke(cr);
  cairo_move_to(cr, ax - 0.17 * s, cy + 0.1 * s);
  cairo_line_to(cr, ax + 0.17 * s, cy + 0.1 * s);
  cairo_line_to(cr, ax, cy + 0.4 * s);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void DrawResizeGrip(cairo_t* cr, double size, bool active) {
  SetColour(cr, active ? palette::kAccent : palette::kLabelDim, active ? 1.0 : 0.8);
  cairo_set_line_width(cr, 1.3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Three diagonals parallel to the corner, 4, 8 and 12 px in from the point (size - 2.5, size -
  // 2.5); for size 16 the first runs from (13.5, 9.5) to (9.5, 13.5).
  for (int i = 0; i < 3; ++i) {
    const double d = 4.0 + i * 4.0;
    cairo_move_to(cr, size - 2.5, size - 2.5 - d);
    cairo_line_to(cr, size - 2.5 - d, size - 2.5);
  }
  cairo_stroke(cr);
}

} // namespace artwork
