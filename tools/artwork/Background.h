// The editor panel: a dark plate with the section labels written in the free
// areas around the controls, and the display windows on which the editor
// writes the crossover and dim values.
#pragma once

#include "tools/artwork/Canvas.h"
#include "tools/artwork/EditorLayout.h"

#include <string>
#include <vector>

namespace artwork {

struct PanelLabel {
  std::string text;
  TextLook look;
  double x, y; // anchor as DrawText takes it
  Align align;
  Rgb colour;
};

// Every text written on the panel.
const std::vector<PanelLabel>& PanelLabels();
// The area a label covers on the panel, its shadow included.
layout::Rect LabelBox(cairo_t* cr, const PanelLabel& label);

void DrawBackground(cairo_t* cr);

} // namespace artwork
