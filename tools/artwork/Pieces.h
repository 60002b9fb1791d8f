// The drawing routines behind the strips. Each draws one frame into the
// design-pixel box (0, 0, width, height) of its strip.
#pragma once

#include "tools/artwork/Canvas.h"

#include <string_view>

namespace artwork {

// A knob of the given size at normalised value v (0..1), turning over 270
// degrees from lower left to lower right. A bipolar knob lights its arc from
// the top centre, a unipolar one from the start.
void DrawKnob(cairo_t* cr, double size, double v, bool bipolar);

struct Lamp {
  Rgb colour;
  Rgb litLegend; // legend colour on the lit cap
};

// A push key filling (0, 0, w, h): a dark well and a cap that glows in the
// lamp colour when lit. Returns nothing; the legend is drawn by the caller
// with KeyLegendColour.
void DrawKey(cairo_t* cr, double w, double h, double inset, double radius, bool lit,
             const Lamp& lamp);
Rgb KeyLegendColour(bool lit, const Lamp& lamp);

// A light display window with a thin dark bezel, filling (x, y, w, h).
void DrawDisplayWindow(cairo_t* cr, double x, double y, double w, double h, double radius);
// A display window filling the frame with centred dark text; with a menu
// mark, a small down-pointing triangle at the right says that a click opens
// a menu.
void DrawDisplay(cairo_t* cr, double w, double h, std::string_view text, double textSize,
                 bool menuMark, Face face);

// The small lever switch: off with the lever down, on with the lever up and
// the slot lit.
void DrawLeverSwitch(cairo_t* cr, double w, double h, bool on);

// A loudspeaker with a downward arrow: the legend of the dim key.
void DrawDimSymbol(cairo_t* cr, double cx, double cy, double size);

void DrawMenuIcon(cairo_t* cr, double size, bool hovered);
void DrawUpdateIcon(cairo_t* cr, double size, bool hovered);
void DrawResizeGrip(cairo_t* cr, double size, bool active);

} // namespace artwork
