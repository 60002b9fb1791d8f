/*
 * Builds preview images out of the rendered strips. Composer renders each strip once, caches it by
 * file name, cuts one frame out of its vertical stack of frames and paints that frame scaled at a
 * design-pixel position, and it draws the editor's value texts. ComposeEditor turns a MockState
 * into frame choices and paints them in order over the background. RenderMockEditor and
 * RenderStripSheet each make an image and a Composer for it, and WritePreviews writes their
 * results as PNG files, throwing runtime_error when a strip is unknown or a write fails.
 */
#include "tools/artwork/Preview.h"

#include "tools/artwork/Artwork.h"
#include "tools/artwork/EditorLayout.h"
#include "tools/artwork/Palette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

namespace artwork {
namespace {

using layout::Rect;

// The frame the editor shows for a normalised value (from 0).
int FrameFor(double v, int frames) {
  // Rounds to the nearest frame and clamps, so a value out of range shows the first or last frame.
  // For example, v = 0.5729 on 31 frames gives 17.19 + 0.5, which truncates to 17.
  if (frames < 2) return 0;
  return std::clamp(static_cast<int>(v * (frames - 1) + 0.5), 0, frames - 1);
}

double CrossoverNormalised(double hz) {
  // Maps 10 Hz to 0 and 22000 Hz to 1 through a fourth root; 120 Hz gives (110 / 21990)^0.25 ≈
  // 0.266, which is frame 13 of 51.
  return std::pow((hz - 10.0) / 21990.0, 0.25);
}

std::string Format(const char* format, double v) {
  char text[32];
  // snprintf cuts text longer than the 32-byte buffer short and always ends it with a terminator.
  std::snprintf(text, sizeof text, format, v);
  return text;
}

class Composer {
public:
  // scale is output pixels per design pixel. cr is borrowed and must outlive the Composer.
  Composer(cairo_t* cr, double scale) : cr(cr), scale(scale) {}

  // Draws frame `frame` of the named strip with its top-left corner at (x, y).
  void Frame(const char* file, int frame, double x, double y, double blend = 1.0) {
    const Strip* strip = FindStrip(file);
    // An unknown name throws, which aborts the whole preview.
    if (strip == nullptr) throw std::runtime_error(std::string("no strip ") + file);
    cairo_surface_t* image = Image(*strip);
    // Strip sizes are in design pixels and the stored image is kStoredScale times larger, so frame
    // n is the h-tall band at y = h * n; the frame index is not checked against the strip's frame
    // count.
    const int w = strip->frameWidth * kStoredScale;
    const int h = strip->frameHeight * kStoredScale;
    Surface one(cairo_surface_create_for_rectangle(image, 0, double(h) * frame, w, h));
    cairo_save(cr);
    cairo_translate(cr, x * scale, y * scale);
    // Scaling by scale / kStoredScale makes one stored frame cover frameWidth * scale output
    // pixels.
    cairo_scale(cr, scale / kStoredScale, scale / kStoredScale);
    cairo_set_source_surface(cr, one.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // PAD extension keeps the filtered edges from fading into transparency, and the clip stops the
    // padding from spreading past the frame; blend below 1 fades the control.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, blend);
    cairo_restore(cr);
  }

  // A value text centred in a rectangle, as the editor's text styles draw it.
  void Text(const Rect& r, const std::string& text, double size, Rgb colour) {
    cairo_save(cr);
    // After this scale, the rectangle's centre is given in design pixels.
    cairo_scale(cr, scale, scale);
    SetColour(cr, colour);
    DrawText(cr, TextLook{Face::Bold, size, 0}, text, r.CentreX(), r.CentreY(), Align::Centre);
    cairo_restore(cr);
  }

  // The volume knob's value box: a translucent dark box as wide as ten
  // digits, centred on the knob, with the value in white.
  void ValueBox(const Rect& knob, const std::string& text) {
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    const TextLook look{Face::Bold, 16, 0};
    // The box is as wide as ten zeros in the same bold 16 look, and as tall as the font's ascent
    // plus descent.
    const double w = TextWidth(cr, look, "0000000000");
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    const double h = fe.ascent + fe.descent;
    cairo_rectangle(cr, knob.CentreX() - w / 2, knob.CentreY() - h / 2, w, h);
    // A dark grey at about half opacity.
    cairo_set_source_rgba(cr, 36 / 255.0, 36 / 255.0, 36 / 255.0, 128 / 255.0);
    cairo_fill(cr);
    cairo_restore(cr);
    Text(knob, text, 16, Hex(0xffffff));
  }

private:
  // The first request for a file renders the strip and stores it; later requests reuse the stored
  // surface, which the map owns until the Composer is destroyed.
  cairo_surface_t* Image(const Strip& strip) {
    auto found = images.find(strip.fileName);
    if (found == images.end()) found = images.emplace(strip.fileName, RenderStrip(strip)).first;
    return found->second.get();
  }

  cairo_t* cr;
  double scale;
  std::map<std::string, Surface> images;
};

void ComposeEditor(Composer& c, const MockState& s) {
  using namespace layout;
  // The names follow the column order, so index i matches kMute[i] and kSolo[i].
  static const char* const kMuteFiles[5] = {"lfmute.png", "lmfmute.png", "mfmute.png",
                                            "hmfmute.png", "hfmute.png"};
  static const char* const kSoloFiles[5] = {"lfsolo.png", "lmfsolo.png", "mfsolo.png",
                                            "hmfsolo.png", "hfsolo.png"};
  static const char* const kMonitorFiles[4] = {"L.png", "R.png", "M.png", "S.png"};
  const Rgb dark = palette::kDisplayText;

  // The calls below are the paint order; the background must come first because everything else is
  // painted over it.
  c.Frame("background.png", 0, 0, 0);
  c.Frame("pluginmenu.png", s.menuHovered ? 1 : 0, kPluginMenu.left, kPluginMenu.top);
  c.Frame("iconupdateavailable.png", s.updateHovered ? 1 : 0, kUpdateIcon.left, kUpdateIcon.top);
  c.Frame("bypass.png", s.bypass ? 1 : 0, kBypass.left, kBypass.top);
  c.Frame("dim.png", s.dim ? 1 : 0, kDim.left, kDim.top);
  c.Text(kDimValue, Format("%.1f", s.dimDb), 16, dark);
  // -24..+24 dB maps to 0..1 on 31 frames, so 0 dB gives 15.5, which truncates to frame 15; the
  // value box comes after the knob so it lies on top.
  c.Frame("knob_vol.png", FrameFor((s.volumeDb + 24.0) / 48.0, 31), kVolume.left, kVolume.top);
  if (s.volumeHovered) c.ValueBox(kVolume, Format("%.1f", s.volumeDb) + " dB");
  // processingMode and filterSlope are used directly as frame indices.
  c.Frame("chmode.png", s.processingMode, kProcessingMode.left, kProcessingMode.top);
  c.Frame("slopes.png", s.filterSlope, kFilterSlope.left, kFilterSlope.top);
  for (int i = 0; i < 5; ++i) {
    c.Frame(kMuteFiles[i], s.mute[i] ? 1 : 0, kMute[i].left, kMute[i].top);
    c.Frame(kSoloFiles[i], s.solo[i] ? 1 : 0, kSolo[i].left, kSolo[i].top);
  }
  // The route keys are at full strength only in processing mode 5 and at a quarter otherwise.
  const double routeBlend = s.processingMode == 5 ? 1.0 : 0.25;
  for (int i = 0; i < 5; ++i)
    c.Frame("chbutton.png", s.route[i], kRoute[i].left, kRoute[i].top, routeBlend);
  c.Frame("monitorcenter.png", s.placement, kMonitorPlacement.left, kMonitorPlacement.top);
  // monitorMode 1 to 4 lights L, R, M or S, and 0 leaves all four dark.
  for (int i = 0; i < 4; ++i)
    c.Frame(kMonitorFiles[i], s.monitorMode == i + 1 ? 1 : 0, kMonitorButtons[i].left,
            kMonitorButtons[i].top);
  for (int i = 0; i < 4; ++i) {
    c.Frame("knob_xover1.png", FrameFor(CrossoverNormalised(s.crossoverHz[i]), 51),
            kCrossoverKnob[i].left, kCrossoverKnob[i].top);
    // The frequency is written in whole hertz, so 2500 becomes "2500".
    c.Text(kCrossoverValue[i], Format("%.0f", s.crossoverHz[i]), 14, dark);
  }
  c.Frame("lr_switch.png", s.swap ? 1 : 0, kSwap.left, kSwap.top);
  c.Frame("lr_switch.png", s.sideChain ? 1 : 0, kSideChainEnable.left, kSideChainEnable.top);
  c.Frame("lr_switch.png", s.sideChainMonitor ? 1 : 0, kSideChainMonitor.left,
          kSideChainMonitor.top, s.sideChain ? 1.0 : 0.25);
  c.Frame("button_resize.png", s.resizerActive ? 1 : 0, kResizer.left, kResizer.top);
}

std::string ScaleText(double scale) {
  // One decimal gives the file-name parts "0.5", "1.0", "2.0" and "3.0".
  return Format("%.1f", scale);
}

void WritePng(cairo_surface_t* image, const std::filesystem::path& file) {
  const cairo_status_t status = cairo_surface_write_to_png(image, file.c_str());
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + file.string() + ": " +
                             cairo_status_to_string(status));
}

} // namespace

MockState DefaultState() {
  return MockState{};
}

MockState BusyState() {
  MockState s;
  s.processingMode = 5;
  s.crossoverHz[0] = 120;
  s.crossoverHz[1] = 900;
  s.crossoverHz[2] = 3200;
  s.crossoverHz[3] = 12000;
  s.filterSlope = 1;
  s.mute[0] = true;
  s.mute[3] = true;
  s.solo[1] = true;
  s.solo[2] = true;
  s.monitorMode = 3;
  s.dim = true;
  s.dimDb = -12.5;
  s.volumeDb = 3.5;
  s.volumeHovered = true;
  s.placement = 1;
  // Each route column gets its own index as its frame: 0, 1, 2, 3, 4.
  for (int i = 0; i < 5; ++i) s.route[i] = i;
  s.swap = true;
  s.sideChain = true;
  s.sideChainMonitor = true;
  s.menuHovered = true;
  s.resizerActive = true;
  return s;
}

Surface RenderMockEditor(const MockState& state, double scale) {
  // The pixel size is rounded; at scale 3.0 the image is 1644 x 1560.
  Surface image = MakeImage(static_cast<int>(std::lround(layout::kWidth * scale)),
                            static_cast<int>(std::lround(layout::kHeight * scale)));
  Context cr = MakeContext(image.get());
  Composer composer(cr.get(), scale);
  ComposeEditor(composer, state);
  // Flushing finishes the drawing on the image before it is handed back for writing.
  cairo_surface_flush(image.get());
  return image;
}

Surface RenderStripSheet(double scale) {
  // Frames side by side, one strip per row, wrapping long strips.
  constexpr double kGap = 6;
  constexpr double kSheetWidth = 1100;
  double height = kGap;
  for (const Strip& s : Strips()) {
    if (s.fileName == "background.png") continue;
    // A 60 px frame gives 1100 / 66 → 16 per row, so 51 frames take 4 rows; the max keeps at least
    // one frame per row.
    const int perRow = std::max(1, static_cast<int>(kSheetWidth / (s.frameWidth + kGap)));
    const int rows = (s.frames + perRow - 1) / perRow;
    height += rows * (s.frameHeight + kGap) + kGap;
  }
  Surface image =
      MakeImage(static_cast<int>(kSheetWidth * scale), static_cast<int>(std::ceil(height * scale)));
  Context cr = MakeContext(image.get());
  SetColour(cr.get(), palette::kPanelTop);
  cairo_paint(cr.get());
  Composer composer(cr.get(), scale);
  double y = kGap;
  for (const Strip& s : Strips()) {
    if (s.fileName == "background.png") continue;
    const int perRow = std::max(1, static_cast<int>(kSheetWidth / (s.frameWidth + kGap)));
    for (int f = 0; f < s.frames; ++f) {
      const double x = kGap + (f % perRow) * (s.frameWidth + kGap);
      const double fy = y + (f / perRow) * (s.frameHeight + kGap);
      composer.Frame(s.fileName.c_str(), f, x, fy);
    }
    y += ((s.frames + perRow - 1) / perRow) * (s.frameHeight + kGap) + kGap;
  }
  cairo_surface_flush(image.get());
  return image;
}

void WritePreviews(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  // Four scales give eight editor images; the strip sheet is written at only two scales.
  for (double scale : {0.5, 1.0, 2.0, 3.0}) {
    WritePng(RenderMockEditor(DefaultState(), scale).get(),
             folder / ("editor-default-" + ScaleText(scale) + ".png"));
    WritePng(RenderMockEditor(BusyState(), scale).get(),
             folder / ("editor-busy-" + ScaleText(scale) + ".png"));
  }
  for (double scale : {1.0, 2.0})
    WritePng(RenderStripSheet(scale).get(), folder / ("strips-" + ScaleText(scale) + ".png"));
}

} // namespace artwork
