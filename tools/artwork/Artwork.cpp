/*
 * Defines the table of film strips the editor loads and turns each strip into one tall PNG.
 * BuildStrips fills the table, and Strips keeps it in a static for the life of the process;
 * FindStrip and WriteStrips both read from that static. Each entry pairs a file name, a frame
 * count and a design frame size with a drawing callback. RenderStrip calls a strip's callback once
 * per frame on an image at twice the size, with the frames stacked top to bottom. WriteStrips
 * saves each image under the capitalised @2X name that ResourceName builds.
 */
#include "tools/artwork/Artwork.h"

#include "tools/artwork/Background.h"
#include "tools/artwork/Palette.h"
#include "tools/artwork/Pieces.h"

#include <cctype>
#include <stdexcept>

namespace artwork {
namespace {

// Each lamp is passed to DrawKey and KeyLegendColour to give one kind of key its lit look.
const Lamp kMuteLamp{palette::kMute, Hex(0xffffff)};
const Lamp kSoloLamp{palette::kSolo, Hex(0x2a2410)};
const Lamp kMonitorLamp{palette::kMonitor, Hex(0x0f2a19)};
const Lamp kBypassLamp{palette::kBypass, Hex(0x2e1604)};
const Lamp kDimLamp{palette::kDim, Hex(0xffffff)};

// Normalised value of frame `frame` of n, as the editor picks frames.
double FrameValue(int frame, int frames) {
  // Frames are spread evenly from 0 to 1, both ends included: with 31 frames, frame 15 gives 0.5
  // and frame 30 gives 1.0. A single frame gives 0, which also avoids dividing by zero.
  return frames > 1 ? double(frame) / (frames - 1) : 0;
}

// A mute or solo key of a band (the panel names the band above the column).
Strip BandKey(std::string band, std::string function, const Lamp& lamp) {
  // The file name is the band and function joined and lower-cased, so "LF" and "MUTE" give
  // "lfmute.png".
  std::string file = band + function + ".png";
  for (char& ch : file) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  // The band is used only for the file name. The lambda captures the legend and lamp by value so
  // it stays valid after this call returns.
  return {file, 2, 88, 88, [function, lamp](cairo_t* cr, int frame) {
            // Frame 0 is the unlit key and frame 1 is the lit key.
            const bool lit = frame == 1;
            DrawKey(cr, 88, 88, 6, 6, lit, lamp);
            SetColour(cr, KeyLegendColour(lit, lamp));
            DrawText(cr, TextLook{Face::Bold, 17, 1.4}, function, 44, 44, Align::Centre);
          }};
}

Strip MonitorKey(std::string file, std::string letter) {
  return {file, 2, 52, 52, [letter](cairo_t* cr, int frame) {
            const bool lit = frame == 1;
            DrawKey(cr, 52, 52, 4.5, 5, lit, kMonitorLamp);
            SetColour(cr, KeyLegendColour(lit, kMonitorLamp));
            DrawText(cr, TextLook{Face::Bold, 22, 0}, letter, 26, 26, Align::Centre);
          }};
}

// A display strip showing one text per frame.
Strip TextDisplay(std::string file, int w, int h, std::vector<std::string> texts, double size,
                  bool menuMark, Face face) {
  // There is one frame per text, so texts[frame] in the callback stays in range for every frame
  // RenderStrip asks for.
  const int frames = static_cast<int>(texts.size());
  return {file, frames, w, h, [w, h, texts, size, menuMark, face](cairo_t* cr, int frame) {
            DrawDisplay(cr, w, h, texts[frame], size, menuMark, face);
          }};
}

// WriteStrips writes the files in the order they are pushed here. FindStrip returns the first
// entry whose file name matches.
std::vector<Strip> BuildStrips() {
  std::vector<Strip> s;
  // The whole panel is a single 548 x 520 frame.
  s.push_back({"background.png", 1, 548, 520, [](cairo_t* cr, int) { DrawBackground(cr); }});
  s.push_back({"button_resize.png", 2, 16, 16,
               [](cairo_t* cr, int frame) { DrawResizeGrip(cr, 16, frame == 1); }});
  s.push_back({"pluginmenu.png", 2, 24, 24,
               [](cairo_t* cr, int frame) { DrawMenuIcon(cr, 24, frame == 1); }});
  s.push_back({"iconupdateavailable.png", 2, 24, 24,
               [](cairo_t* cr, int frame) { DrawUpdateIcon(cr, 24, frame == 1); }});
  s.push_back(
      {"bypass.png", 2, 41, 66, [](cairo_t* cr, int frame) {
         const bool lit = frame == 1;
         DrawKey(cr, 41, 66, 4, 4, lit, kBypassLamp);
         SetColour(cr, KeyLegendColour(lit, kBypassLamp));
         DrawText(cr, TextLook{Face::Bold, 11, 0.5}, lit ? "In" : "Off", 20.5, 33, Align::Centre);
       }});
  s.push_back({"dim.png", 2, 70, 62, [](cairo_t* cr, int frame) {
                 const bool lit = frame == 1;
                 DrawKey(cr, 70, 62, 5, 5, lit, kDimLamp);
                 SetColour(cr, KeyLegendColour(lit, kDimLamp));
                 DrawDimSymbol(cr, 35, 31, 26);
               }});
  // The 31 frames run from 0 to 1 in steps of 1/30.
  s.push_back({"knob_vol.png", 31, 100, 100,
               [](cairo_t* cr, int frame) { DrawKnob(cr, 100, FrameValue(frame, 31), true); }});
  s.push_back(TextDisplay("chmode.png", 106, 26,
                          {"Stereo", "Left", "Right", "Mid/Sum", "Side/Diff", "MultiChannel"}, 12,
                          true, Face::Bold));
  s.push_back(TextDisplay("slopes.png", 106, 26, {"24 dB/Oct", "48 dB/Oct"}, 12, true, Face::Bold));
  // Five bands for each of two functions give ten keys, from "lfmute.png" to "hfsolo.png".
  for (const char* band : {"LF", "LMF", "MF", "HMF", "HF"})
    s.push_back(BandKey(band, "MUTE", kMuteLamp));
  for (const char* band : {"LF", "LMF", "MF", "HMF", "HF"})
    s.push_back(BandKey(band, "SOLO", kSoloLamp));
  s.push_back(TextDisplay("chbutton.png", 52, 14,
                          {"0: 1-2", "1: 3-4", "2: 5-6", "3: 7-8", "4: 9-10"}, 9.5, false,
                          Face::Bold));
  s.push_back(TextDisplay("monitorcenter.png", 105, 18, {"Off", "Center", "Left", "Right"}, 10.5,
                          false, Face::Bold));
  s.push_back(MonitorKey("L.png", "L"));
  s.push_back(MonitorKey("R.png", "R"));
  s.push_back(MonitorKey("M.png", "M"));
  s.push_back(MonitorKey("S.png", "S"));
  // The 51 frames step through 0 to 1 in increments of 0.02.
  s.push_back({"knob_xover1.png", 51, 60, 60,
               [](cairo_t* cr, int frame) { DrawKnob(cr, 60, FrameValue(frame, 51), false); }});
  s.push_back({"lr_switch.png", 2, 20, 32,
               [](cairo_t* cr, int frame) { DrawLeverSwitch(cr, 20, 32, frame == 1); }});
  return s;
}

} // namespace

const std::vector<Strip>& Strips() {
  // The table is built on the first call only; C++ makes that first construction thread-safe. The
  // returned reference and the pointers from FindStrip stay valid until the process ends.
  static const std::vector<Strip> strips = BuildStrips();
  return strips;
}

const Strip* FindStrip(std::string_view fileName) {
  for (const Strip& s : Strips())
    if (s.fileName == fileName) return &s;
  // A name that is not in the table returns nullptr.
  return nullptr;
}

std::string ResourceName(std::string_view fileName) {
  // The stem is everything before the last dot. With no dot, rfind gives npos and the stem is the
  // whole name, so "foo" becomes "FOO@2X" with no extension.
  std::string stem(fileName.substr(0, fileName.rfind('.')));
  std::string ext(fileName.substr(stem.size()));
  std::string name = stem + "@2x" + ext;
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return name;
}

Surface RenderStrip(const Strip& strip) {
  const int w = strip.frameWidth * kStoredScale;
  const int h = strip.frameHeight * kStoredScale;
  // The volume knob, for example, is 100 x 100 with 31 frames, so this image is 200 x 6200 pixels.
  Surface image = MakeImage(w, h * strip.frames);
  Context cr = MakeContext(image.get());
  for (int frame = 0; frame < strip.frames; ++frame) {
    cairo_save(cr.get());
    // The translate comes before the scale, so this offset is in stored pixels: one stored frame
    // height per frame.
    cairo_translate(cr.get(), 0, h * frame);
    cairo_scale(cr.get(), kStoredScale, kStoredScale);
    cairo_rectangle(cr.get(), 0, 0, strip.frameWidth, strip.frameHeight);
    // The clip keeps a frame's drawing out of its neighbours. save and restore reset the transform
    // and clip before the next frame.
    cairo_clip(cr.get());
    strip.draw(cr.get(), frame);
    cairo_restore(cr.get());
  }
  // A cairo context keeps its first error, so a single check after the loop covers every frame.
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("drawing " + strip.fileName +
                             " failed: " + cairo_status_to_string(cairo_status(cr.get())));
  // Flushing finishes any pending drawing before the pixels are written out.
  cairo_surface_flush(image.get());
  return image;
}

void WriteStrips(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  for (const Strip& strip : Strips()) {
    Surface image = RenderStrip(strip);
    const std::filesystem::path file = folder / ResourceName(strip.fileName);
    // If a write fails, the exception stops the loop. Strips written before it stay in the folder.
    const cairo_status_t status = cairo_surface_write_to_png(image.get(), file.c_str());
    if (status != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error("cannot write " + file.string() + ": " +
                               cairo_status_to_string(status));
  }
}

} // namespace artwork
