#include "tools/artwork/Background.h"

#include "tools/artwork/Palette.h"
#include "tools/artwork/Pieces.h"

namespace artwork {
namespace {

using layout::Rect;

const TextLook kSectionLook{Face::Bold, 11.0, 1.2};
const TextLook kBandLook{Face::Bold, 11.0, 1.5};
const TextLook kSmallLook{Face::Bold, 8.5, 0.5};
const TextLook kUnitLook{Face::Bold, 8.5, 0.2};

constexpr double kShadowDrop = 0.75;

// The row of labels above the lower controls.
constexpr double kLowerRow = 354;

std::vector<PanelLabel> BuildLabels() {
  using namespace layout;
  using palette::kAccent, palette::kLabel, palette::kLabelDim;
  std::vector<PanelLabel> l;
  auto add = [&l](std::string text, const TextLook& look, double x, double y,
                  Align align = Align::Centre, Rgb colour = kLabel) {
    l.push_back({std::move(text), look, x, y, align, colour});
  };

  // Product name above the menu and update buttons.
  const double brandX = (kPluginMenu.left + kUpdateIcon.right) / 2;
  add("VANTO", TextLook{Face::Bold, 21.0, 0.5}, brandX, 40);
  add("nogpu", TextLook{Face::Bold, 10.5, 2.5}, brandX, 57, Align::Centre, kAccent);
  add("BAND SPLIT", TextLook{Face::CondensedBold, 7.0, 0.8}, brandX, 74, Align::Centre, kLabelDim);
  add("MONITOR", TextLook{Face::CondensedBold, 7.0, 0.8}, brandX, 83, Align::Centre, kLabelDim);

  // Crossovers: a name above each knob, the unit beside each value window.
  for (int i = 0; i < 4; ++i) {
    add("XOVER " + std::to_string(i + 1), kSectionLook, kCrossoverKnob[i].CentreX(), 15);
    add("Hz", kUnitLook, kCrossoverValue[i].right + 3, kCrossoverValue[i].CentreY(), Align::Left,
        kLabelDim);
  }
  add("BYPASS", TextLook{Face::Bold, 11.0, 0.9}, kBypass.CentreX() + 2, 15);

  // Bands: a name over each column of keys.
  static const char* const kBands[5] = {"LF", "LMF", "MF", "HMF", "HF"};
  for (int i = 0; i < 5; ++i) add(kBands[i], kBandLook, kMute[i].CentreX(), 126.5);
  // The row label sits in the margin beside the plate, not across its edge.
  add("ROUTE", TextLook{Face::CondensedBold, 7.0, 0.5}, kBandPlate.left - 2, kRoute[0].CentreY(),
      Align::Right, kLabelDim);

  // Lower section.
  add("PROCESSING MODE", kSectionLook, kProcessingMode.CentreX(), kLowerRow);
  add("FILTER SLOPE", kSectionLook, kFilterSlope.CentreX(),
      (kProcessingMode.bottom + kFilterSlope.top) / 2);
  // The small levers carry small labels of their own.
  add("SWAP", kSmallLook, kSwap.CentreX(), kSwap.top - 7, Align::Centre, kLabelDim);
  add("VOLUME", kSectionLook, kVolume.CentreX(), kLowerRow);
  add("DIM", kSectionLook, kDim.CentreX(), kLowerRow);
  add("dB", kUnitLook, kDimValue.right + 3, kDimValue.CentreY(), Align::Left, kLabelDim);
  add("MONITOR", kSectionLook, (kMonitorButtons[0].left + kMonitorButtons[1].right) / 2, 490);
  add("SIDE CHAIN", kSectionLook, kSideChainMonitor.right + 9, 490, Align::Left);
  add("ON", kSmallLook, kSideChainEnable.CentreX(), 514.5, Align::Centre, kLabelDim);
  add("MON", kSmallLook, kSideChainMonitor.CentreX(), 514.5, Align::Centre, kLabelDim);
  return l;
}

void DrawLabel(cairo_t* cr, const PanelLabel& label) {
  // A dark shadow just below lifts the engraving off the panel.
  SetColour(cr, Hex(0x000000), 0.55);
  DrawText(cr, label.look, label.text, label.x, label.y + kShadowDrop, label.align);
  SetColour(cr, label.colour);
  DrawText(cr, label.look, label.text, label.x, label.y, label.align);
}

// An engraved vertical line: a dark groove with a light edge at its right.
void VerticalGroove(cairo_t* cr, double x, double y0, double y1) {
  cairo_set_line_width(cr, 1.0);
  SetColour(cr, palette::kEdgeLight, 0.45);
  cairo_move_to(cr, x + 1, y0);
  cairo_line_to(cr, x + 1, y1);
  cairo_stroke(cr);
  SetColour(cr, palette::kGroove);
  cairo_move_to(cr, x, y0);
  cairo_line_to(cr, x, y1);
  cairo_stroke(cr);
}

void DrawPanel(cairo_t* cr) {
  using namespace palette;
  Pattern panel = LinearGradient(0, 0, 0, layout::kHeight);
  AddStop(panel.get(), 0, kPanelTop);
  AddStop(panel.get(), 1, kPanelBottom);
  cairo_set_source(cr, panel.get());
  cairo_paint(cr);

  // Darker edges keep the eye on the controls.
  Pattern vignette = RadialGradient(layout::kWidth / 2, layout::kHeight * 0.45, 180, 420);
  AddStop(vignette.get(), 0, Hex(0x000000), 0.0);
  AddStop(vignette.get(), 1, Hex(0x000000), 0.35);
  cairo_set_source(cr, vignette.get());
  cairo_paint(cr);

  // The bands sit on a slightly raised plate, split by a groove under each crossover.
  const layout::Rect& plate = layout::kBandPlate;
  RoundedRect(cr, plate.left + 0.5, plate.top + 0.5, plate.Width() - 1, plate.Height() - 1, 6);
  SetColour(cr, kPlate, 0.85);
  cairo_fill_preserve(cr);
  SetColour(cr, kGroove);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  RoundedRect(cr, plate.left + 1.5, plate.top + 1.5, plate.Width() - 3, plate.Height() - 3, 5);
  SetColour(cr, kEdgeLight, 0.35);
  cairo_stroke(cr);
  for (int i = 0; i < 4; ++i)
    VerticalGroove(cr, (layout::kMute[i].right + layout::kMute[i + 1].left) / 2, 133, 338);
  // The bypass stands apart from the crossovers.
  VerticalGroove(cr, 450, 6, 92);

  // Light edge along the very top of the panel.
  SetColour(cr, Hex(0xffffff), 0.08);
  cairo_rectangle(cr, 0, 0, layout::kWidth, 1);
  cairo_fill(cr);
}

void DrawValueWindows(cairo_t* cr) {
  for (const Rect& r : layout::kCrossoverValue)
    DrawDisplayWindow(cr, r.left, r.top, r.Width(), r.Height(), 2.5);
  const Rect& dim = layout::kDimValue;
  DrawDisplayWindow(cr, dim.left, dim.top, dim.Width(), dim.Height(), 2.5);
}

} // namespace

const std::vector<PanelLabel>& PanelLabels() {
  static const std::vector<PanelLabel> labels = BuildLabels();
  return labels;
}

layout::Rect LabelBox(cairo_t* cr, const PanelLabel& label) {
  const double width = TextWidth(cr, label.look, label.text);
  double left = label.x;
  if (label.align == Align::Centre) left -= width / 2;
  if (label.align == Align::Right) left -= width;
  // Ink extents of the whole text, from the baseline DrawText uses.
  cairo_text_extents_t e;
  cairo_text_extents(cr, label.text.c_str(), &e);
  const double baseline = label.y + CapHeight(cr, label.look) / 2;
  return {left + e.x_bearing, baseline + e.y_bearing, left + width,
          baseline + e.y_bearing + e.height + kShadowDrop};
}

void DrawBackground(cairo_t* cr) {
  DrawPanel(cr);
  DrawValueWindows(cr);
  for (const PanelLabel& label : PanelLabels()) DrawLabel(cr, label);
}

} // namespace artwork
