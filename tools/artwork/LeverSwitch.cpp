/*
 * Draws one frame of the lever switch: a rounded vertical slot with a light lower edge, filled
 * with an accent gradient when on, and a metal lever head with a drop shadow and grip lines, at
 * the top of the slot when on and at the bottom when off.
 */
#include "tools/artwork/Palette.h"
#include "tools/artwork/Pieces.h"

namespace artwork {

void DrawLeverSwitch(cairo_t* cr, double w, double h, bool on) {
  using namespace palette;
  // The slot is half the frame wide, and its corner radius of half its width makes the ends fully
  // round; for a 20 by 32 frame, slotW is 10, slotX 5 and slotH 28.5.
  const double slotW = w * 0.5;
  const double slotX = (w - slotW) / 2;
  const double slotY = 1.5;
  const double slotH = h - 3.5;

  // The slot, lit along its length when on.
  RoundedRect(cr, slotX - 0.5, slotY, slotW + 1, slotH + 1.5, slotW / 2 + 0.5);
  SetColour(cr, kEdgeLight, 0.5);
  cairo_fill(cr);
  RoundedRect(cr, slotX - 0.5, slotY - 0.5, slotW + 1, slotH + 1, slotW / 2 + 0.5);
  SetColour(cr, kWell);
  cairo_fill(cr);
  if (on) {
    RoundedRect(cr, slotX + 1, slotY + 1, slotW - 2, slotH - 2, slotW / 2 - 1);
    Pattern lamp = LinearGradient(0, slotY, 0, slotY + slotH);
    AddStop(lamp.get(), 0, Mix(kAccent, Hex(0xffffff), 0.3));
    AddStop(lamp.get(), 1, Mix(kAccent, Hex(0x000000), 0.25));
    cairo_set_source(cr, lamp.get());
    cairo_fill(cr);
  }

  // The lever head: a round-ended bar in the upper or the lower half.
  const double headH = slotH * 0.46;
  const double headW = w * 0.7;
  const double headX = (w - headW) / 2;
  // For a 32 px frame, headH is about 13.11, so headY is 2 when on and about 16.39 when off.
  const double headY = on ? slotY + 0.5 : slotY + slotH - headH - 0.5;
  RoundedRect(cr, headX, headY + 1.2, headW, headH, headW * 0.3);
  SetColour(cr, Hex(0x000000), 0.6);
  cairo_fill(cr);
  RoundedRect(cr, headX, headY, headW, headH, headW * 0.3);
  Pattern head = LinearGradient(headX, 0, headX + headW, 0);
  AddStop(head.get(), 0, Hex(0x9aa0a8));
  AddStop(head.get(), 0.45, Hex(0xe4e7eb));
  AddStop(head.get(), 1, Hex(0x7d838b));
  cairo_set_source(cr, head.get());
  cairo_fill(cr);
  // Grip lines across the head.
  SetColour(cr, Hex(0x000000), 0.3);
  cairo_set_line_width(cr, 0.6);
  // Three grip lines at a quarter, a half and three quarters of the head's height, 2 px in from
  // each side.
  for (int i = 1; i <= 3; ++i) {
    const double gy = headY + headH * i / 4.0;
    cairo_move_to(cr, headX + 2, gy);
    cairo_line_to(cr, headX + headW - 2, gy);
  }
  cairo_stroke(cr);
}

} // namespace artwork
