/*
 * Draws one frame of a knob in a size by size box. Paint order matters: first the scale ticks,
 * then the dark track and its lit part, then the body's shadow, the skirt, the dished face and
 * last the pointer, each painted over the one before. Every angle comes from AngleOf, which maps
 * the value v linearly over 270 degrees from kStart, so the ticks, the arc and the pointer agree.
 */
#include "tools/artwork/Palette.h"
#include "tools/artwork/Pieces.h"

#include <algorithm>
#include <cmath>

namespace artwork {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSweep = 1.5 * kPi;              // 270 degrees
// 0.75π is lower left in cairo's downward-y space. The sweep ends at 2.25π, lower right, and v =
// 0.5 gives 1.5π, straight up.
constexpr double kStart = 0.5 * kPi + 0.25 * kPi; // lower left, cairo angles grow clockwise

// v is not clamped, so a value outside 0..1 draws past the ends of the scale.
double AngleOf(double v) {
  return kStart + kSweep * v;
}

} // namespace

void DrawKnob(cairo_t* cr, double size, double v, bool bipolar) {
  using namespace palette;
  const double c = size / 2;
  const double body = size * 0.31;
  const double arcRadius = size * 0.385;
  const double arcWidth = size * 0.05;
  const double tickInner = size * 0.44;
  const double tickOuter = size * 0.48;
  const double angle = AngleOf(v);

  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

  // Scale ticks: 11 for the crossovers, 13 (every 4 dB) for the volume.
  const int ticks = bipolar ? 13 : 11;
  cairo_set_line_width(cr, size * 0.018 + 0.6);
  for (int i = 0; i < ticks; ++i) {
    const double a = AngleOf(static_cast<double>(i) / (ticks - 1));
    // The major ticks are both ends and, on a bipolar knob, the middle tick (i = 6 of 13) at the
    // top; they start 0.015 of the size further in, so they are longer.
    const bool major = i == 0 || i == ticks - 1 || (bipolar && i == ticks / 2);
    const double inner = major ? tickInner - size * 0.015 : tickInner;
    SetColour(cr, major ? kLabel : kLabelDim, major ? 0.9 : 0.7);
    cairo_move_to(cr, c + inner * std::cos(a), c + inner * std::sin(a));
    cairo_line_to(cr, c + tickOuter * std::cos(a), c + tickOuter * std::sin(a));
    cairo_stroke(cr);
  }

  // The track and the lit part of it.
  cairo_set_line_width(cr, arcWidth);
  SetColour(cr, kTrack);
  cairo_arc(cr, c, c, arcRadius, kStart, kStart + kSweep);
  cairo_stroke(cr);
  // cairo_arc runs toward growing angles, so the lit span is ordered lo to hi; below v = 0.5 a
  // bipolar knob's angle is smaller than its start.
  const double from = bipolar ? AngleOf(0.5) : kStart;
  const double lo = std::min(from, angle);
  const double hi = std::max(from, angle);
  // A span of zero length, as for a unipolar knob at 0 or a bipolar one at 0.5, draws a dot one
  // track width across instead, so the value still shows.
  if (hi - lo > 1e-6) {
    SetColour(cr, kAccent, 0.35);
    cairo_set_line_width(cr, arcWidth * 2.2);
    cairo_arc(cr, c, c, arcRadius, lo, hi);
    cairo_stroke(cr);
    SetColour(cr, kAccent);
    cairo_set_line_width(cr, arcWidth);
    cairo_arc(cr, c, c, arcRadius, lo, hi);
    cairo_stroke(cr);
  } else {
    SetColour(cr, kAccent);
    cairo_arc(cr, c + arcRadius * std::cos(lo), c + arcRadius * std::sin(lo), arcWidth / 2, 0,
              2 * kPi);
    cairo_fill(cr);
  }

  // Shadow under the body.
  Pattern shadow = RadialGradient(c, c + size * 0.03, body * 0.8, body * 1.22);
  AddStop(shadow.get(), 0, Rgb{}, 0.7);
  AddStop(shadow.get(), 1, Rgb{}, 0);
  cairo_set_source(cr, shadow.get());
  cairo_arc(cr, c, c + size * 0.03, body * 1.22, 0, 2 * kPi);
  cairo_fill(cr);

  // Skirt: a light rim at the top going dark at the bottom.
  Pattern skirt = LinearGradient(0, c - body, 0, c + body);
  AddStop(skirt.get(), 0, kKnobRim);
  AddStop(skirt.get(), 1, kKnobShade);
  cairo_set_source(cr, skirt.get());
  cairo_arc(cr, c, c, body, 0, 2 * kPi);
  cairo_fill(cr);

  // Face: slightly dished, darker at the top.
  const double face = body * 0.84;
  Pattern dish = LinearGradient(0, c - face, 0, c + face);
  AddStop(dish.get(), 0, Mix(kKnobFace, kKnobShade, 0.35));
  AddStop(dish.get(), 1, Mix(kKnobFace, kKnobRim, 0.45));
  cairo_set_source(cr, dish.get());
  cairo_arc(cr, c, c, face, 0, 2 * kPi);
  cairo_fill(cr);
  SetColour(cr, Hex(0x000000), 0.35);
  cairo_set_line_width(cr, std::max(0.5, size * 0.01));
  cairo_arc(cr, c, c, face, 0, 2 * kPi);
  cairo_stroke(cr);

  // Pointer line from near the centre to the edge of the face.
  const double ca = std::cos(angle);
  const double sa = std::sin(angle);
  cairo_set_line_width(cr, size * 0.045);
  SetColour(cr, Hex(0x000000), 0.4);
  // The pointer runs from 0.28 to 0.92 of the face radius, drawn first as a dark copy 0.01 of the
  // size lower to act as its shadow.
  cairo_move_to(cr, c + face * 0.28 * ca, c + face * 0.28 * sa + size * 0.01);
  cairo_line_to(cr, c + face * 0.92 * ca, c + face * 0.92 * sa + size * 0.01);
  cairo_stroke(cr);
  SetColour(cr, kPointer);
  cairo_move_to(cr, c + face * 0.28 * ca, c + face * 0.28 * sa);
  cairo_line_to(cr, c + face * 0.92 * ca, c + face * 0.92 * sa);
  cairo_stroke(cr);
}

} // namespace artwork
