#pragma once

// A plug-in instance in a temporary data folder with a headless editor that
// holds the controls a test builds, set up as the editor's layout sets itself
// up (fonts, text entry, popup menu, mouse-over tracking), with mouse and key
// events as a window system delivers them and reads of the drawn pixels.

#include "support/PluginWithEditor.h"

#include "framework/graphics/ITextEntryControl.h"
#include "framework/graphics/ImageDrawingSurface.h"
#include "framework/graphics/ResourceLibrary.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <vector>

// The plug-in, also recording every index its handler was called with on the
// editor's thread (parameters and action codes alike).
class ActionRecordingPlugin : public RecordingPlugin {
public:
  using RecordingPlugin::RecordingPlugin;
  void OnParamChange(int paramIdx, ParamSource source, int sampleOffset) override {
    handled.push_back(paramIdx);
    if (beforeChange) beforeChange(paramIdx);
    RecordingPlugin::OnParamChange(paramIdx, source, sampleOffset);
  }
  std::vector<int> handled;
  // Runs at the start of each change, to look at the editor while it happens.
  std::function<void(int)> beforeChange;
};

class ControlsEditor {
public:
  // The editor's text styles.
  static TextStyle Style(float size, IColor colour) {
    return {size, colour, "Verdana Bold", TextAlign::Center, TextVAlign::Middle};
  }
  static inline const TextStyle kVolumeText = Style(16.0f, {255, 255, 255, 255});
  static inline const TextStyle kCrossoverText = Style(14.0f, {255, 64, 63, 65});
  static inline const TextStyle kDimValueText = Style(16.0f, {255, 64, 63, 65});

  // Builds the editor at a draw scale; build attaches the controls under test.
  void Open(const std::function<void(IGraphics&)>& build, float scale = 1.0f) {
    plugin.SetMakeGraphicsFunc(
        [this, scale] { return new IGraphics(plugin, 548, 520, 60, scale); });
    plugin.SetLayoutFunc([this, build](IGraphics* ui) {
      ui->LoadFont("Roboto-Regular", "Roboto-Regular.ttf");
      ui->LoadFont("Verdana Bold", "verdanab.ttf");
      ui->AttachTextEntryControl();
      ui->AttachPopupMenuControl(kLabelTextStyle, IRect());
      ui->EnableMouseOver(true);
      build(*ui);
      plugin.layoutDone = true;
    });
    // Each editor starts at the size and scale asked for, not at the last one's.
    plugin.CloseEditor();
    plugin.SetLastEditorSize(0, 0, 1.0f);
    plugin.OpenEditor();
    handledWhileOpening = plugin.handled;
    plugin.handled.clear();
    plugin.hostTold.clear();
  }
  IGraphics& UI() { return *plugin.GetUI(); }
  template <typename T> T* Attach(T* control, int tag = -1) {
    return static_cast<T*>(UI().AttachControl(control, tag));
  }

  // --- Events, at editor coordinates.
  void Click(float x, float y, MouseModifiers mod = {.L = true}) {
    UI().OnMouseDown(x, y, mod);
    UI().OnMouseUp(x, y, mod);
  }
  // Both presses of a double click.
  void DoubleClick(float x, float y, MouseModifiers mod = {.L = true}) {
    Click(x, y, mod);
    UI().OnMouseDblClick(x, y, mod);
    UI().OnMouseUp(x, y, mod);
  }
  // A press at (x, y), moves by (dX, dY) in steps of at most 5 units, a release.
  void Drag(float x, float y, float dX, float dY, MouseModifiers mod = {.L = true}) {
    UI().OnMouseDown(x, y, mod);
    const int steps =
        std::max(1, static_cast<int>(std::ceil(std::max(std::abs(dX), std::abs(dY)) / 5.0f)));
    for (int i = 0; i < steps; ++i) {
      x += dX / steps;
      y += dY / steps;
      UI().OnMouseDrag(x, y, dX / steps, dY / steps, mod);
    }
    UI().OnMouseUp(x, y, mod);
  }
  void Wheel(float x, float y, int notches, MouseModifiers mod = {}) {
    UI().OnMouseWheel(x, y, mod, notches);
  }
  void Move(float x, float y) { UI().OnMouseMove(x, y, {}); }
  void Type(const std::vector<IKeyPress>& keys) {
    for (const IKeyPress& key : keys) UI().OnKeyDown(0.0f, 0.0f, key);
  }
  bool EntryOpen() {
    return UI().GetTextEntryControl() != nullptr && UI().GetTextEntryControl()->IsOpen();
  }

  // --- Parameters.
  double Value(int paramIdx) { return plugin.GetParam(paramIdx)->Value(); }
  double Normalized(int paramIdx, double plain) {
    return plugin.GetParam(paramIdx)->NormalizeValue(plain);
  }
  // A change from the host: the parameter takes the value, which is pushed
  // into its controls (the handler is not run).
  void HostSets(int paramIdx, double plain) {
    plugin.GetParam(paramIdx)->SetPlainValue(plain);
    plugin.SendParameterValueFromDelegate(paramIdx, plain, false);
  }
  // What the host was told of a parameter, in order.
  std::vector<double> ToldHost(int paramIdx) {
    std::vector<double> told;
    for (const auto& [p, v] : plugin.hostTold)
      if (p == paramIdx) told.push_back(v);
    return told;
  }

  // --- Pixels of the drawn editor (pixel coordinates), unpremultiplied.
  IColor Pixel(int x, int y) {
    return static_cast<ImageDrawingSurface&>(UI().GetDrawingSurface()).PixelAt(x, y);
  }

  // What the handler was called with while the editor was built.
  std::vector<int> handledWhileOpening;

  ScopedDataHome dataHome;
  ActionRecordingPlugin plugin{InstanceInfo{}};
};

// One frame of a stored film strip (twice the design resolution), premultiplied
// as it looks drawn over black.
class StoredFrame {
public:
  StoredFrame(const std::string& fileName, int nFrames, int frame) {
    const std::span<const unsigned char> png =
        ResourceLibrary::Embedded().Find(BitmapResourceName(fileName));
    Reader reader{png, 0};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(Read, &reader);
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
      width = cairo_image_surface_get_width(s);
      height = cairo_image_surface_get_height(s) / nFrames;
      const int stride = cairo_image_surface_get_stride(s);
      const unsigned char* data = cairo_image_surface_get_data(s);
      for (int y = 0; y < height; ++y) {
        const unsigned char* row = data + static_cast<size_t>((frame - 1) * height + y) * stride;
        for (int x = 0; x < width; ++x) {
          uint32_t p;
          std::memcpy(&p, row + 4 * x, 4);
          pixels.push_back(p);
        }
      }
    }
    cairo_surface_destroy(s);
  }

  int Width() const { return width; }
  int Height() const { return height; }
  // Red, green and blue of a stored pixel drawn over black.
  void RGB(int x, int y, int rgb[3]) const {
    const uint32_t p = pixels[static_cast<size_t>(y * width + x)];
    rgb[0] = static_cast<int>((p >> 16) & 0xff);
    rgb[1] = static_cast<int>((p >> 8) & 0xff);
    rgb[2] = static_cast<int>(p & 0xff);
  }

  // The mean difference per colour channel between this frame, brought to a
  // draw scale of 1.0 (2 x 2 averages) or 2.0 and drawn with a blend weight,
  // and the editor's pixels from the pixel position (left, top) on, over the
  // first `rows` rows of the frame (all when 0).
  double MeanDifference(ControlsEditor& editor, int left, int top, int scale, double weight = 1.0,
                        int rows = 0) const {
    const int f = 2 / scale; // stored pixels per drawn pixel
    double sum = 0.0;
    int count = 0;
    const int drawnRows = rows > 0 ? rows : height / f;
    for (int y = 0; y < drawnRows; ++y) {
      for (int x = 0; x < width / f; ++x) {
        int expected[3] = {0, 0, 0};
        for (int j = 0; j < f; ++j) {
          for (int i = 0; i < f; ++i) {
            int rgb[3];
            RGB(x * f + i, y * f + j, rgb);
            for (int c = 0; c < 3; ++c) expected[c] += rgb[c];
          }
        }
        const IColor drawn = editor.Pixel(left + x, top + y);
        const int got[3] = {drawn.R, drawn.G, drawn.B};
        for (int c = 0; c < 3; ++c) sum += std::abs(expected[c] * weight / (f * f) - got[c]);
        count += 3;
      }
    }
    return count > 0 ? sum / count : 1e9;
  }

private:
  struct Reader {
    std::span<const unsigned char> bytes;
    size_t pos;
  };
  static cairo_status_t Read(void* closure, unsigned char* out, unsigned int n) {
    auto* r = static_cast<Reader*>(closure);
    if (r->pos + n > r->bytes.size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->bytes.data() + r->pos, n);
    r->pos += n;
    return CAIRO_STATUS_SUCCESS;
  }

  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};
