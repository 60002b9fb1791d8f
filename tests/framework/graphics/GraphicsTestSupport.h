#pragma once

// A headless editor for the framework's tests: a delegate with a few
// parameters that records what the controls send, test artwork made of solid
// colour frames, pixel reads and controls that record what happens to them.

#include "core/IParam.h"
#include "framework/IEditorDelegate.h"
#include "framework/graphics/IGraphics.h"
#include "framework/graphics/ImageDrawingSurface.h"
#include "framework/graphics/ResourceLibrary.h"

#include <cairo.h>

#include <string>
#include <utility>
#include <vector>

namespace graphics_test {

enum TestParam { kFreq = 0, kMode = 1, kSwitch = 2, kGain = 3, kNumTestParams };

// Records every value a control sends, in order, with the gestures around
// them and the pixel sizes the editor asks the host for.
class RecordingDelegate : public IEditorDelegate {
public:
  RecordingDelegate() : IEditorDelegate(kNumTestParams) {
    GetParam(kFreq)->DefineFrequency("Freq", 1000.0, 20.0, 20000.0, 1.0);
    GetParam(kMode)->DefineChoiceList("Mode", 1, {"Stereo", "Left", "Right", "Mid/Sum"});
    GetParam(kSwitch)->DefineBool("Switch", false, "", 0, "", "Off", "On");
    GetParam(kGain)->DefineGain("Gain", -18.0, -60.0, 0.0, 0.1);
  }
  void SendParameterValueFromUI(int paramIdx, double normalized) override {
    sent.emplace_back(paramIdx, normalized);
    told.push_back("send " + std::to_string(paramIdx));
    IEditorDelegate::SendParameterValueFromUI(paramIdx, normalized);
  }
  void BeginInformHostOfParamChangeFromUI(int paramIdx) override {
    told.push_back("begin " + std::to_string(paramIdx));
  }
  void EndInformHostOfParamChangeFromUI(int paramIdx) override {
    told.push_back("end " + std::to_string(paramIdx));
  }
  void EditorResizeFromUI(int pixelWidth, int pixelHeight) override {
    resizesAsked.emplace_back(pixelWidth, pixelHeight);
  }
  std::vector<std::pair<int, double>> sent;
  std::vector<std::string> told; // "begin P", "send P", "end P" in order
  std::vector<std::pair<int, int>> resizesAsked;
};

inline cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int n) {
  auto* out = static_cast<std::vector<unsigned char>*>(closure);
  out->insert(out->end(), data, data + n);
  return CAIRO_STATUS_SUCCESS;
}

// A film strip of solid frames, frameW x frameH stored pixels each, frame k
// in colours[k]; stacked top to bottom, or side by side.
inline std::vector<unsigned char>
SolidStripPng(int frameW, int frameH, const std::vector<IColor>& colours, bool horizontal = false) {
  const int n = static_cast<int>(colours.size());
  cairo_surface_t* s = cairo_image_surface_create(
      CAIRO_FORMAT_ARGB32, horizontal ? frameW * n : frameW, horizontal ? frameH : frameH * n);
  cairo_t* cr = cairo_create(s);
  for (int k = 0; k < n; ++k) {
    const IColor& c = colours[static_cast<size_t>(k)];
    cairo_set_source_rgba(cr, c.R / 255.0, c.G / 255.0, c.B / 255.0, c.A / 255.0);
    cairo_rectangle(cr, horizontal ? k * frameW : 0, horizontal ? 0 : k * frameH, frameW, frameH);
    cairo_fill(cr);
  }
  std::vector<unsigned char> png;
  cairo_surface_write_to_png_stream(s, AppendBytes, &png);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return png;
}

inline const IColor kRed{255, 255, 0, 0};
inline const IColor kGreen{255, 0, 255, 0};
inline const IColor kBlue{255, 0, 0, 255};
inline const IColor kYellow{255, 255, 255, 0};

// A control that fills its rectangle with a colour and counts its draws and events.
class RecordingControl : public IControl {
public:
  explicit RecordingControl(const IRect& bounds, int paramIdx = kNoParameter,
                            IColor fill = {255, 60, 60, 60})
      : IControl(bounds, paramIdx), colour(fill) {}

  void Draw(IGraphics& g) override {
    ++draws;
    g.FillRect(colour, GetRECT(), &GetBlend());
  }
  void OnInit() override { calls.push_back("init"); }
  void OnResize() override { calls.push_back("resize"); }
  void OnRescale() override { calls.push_back("rescale"); }
  void OnAttached() override { calls.push_back("attached"); }
  void OnMouseDown(float x, float y, const MouseModifiers&) override { Event("down", x, y); }
  void OnMouseUp(float x, float y, const MouseModifiers&) override { Event("up", x, y); }
  void OnMouseDrag(float x, float y, float, float, const MouseModifiers&) override {
    Event("drag", x, y);
  }
  void OnMouseWheel(float, float, const MouseModifiers&, float d) override {
    calls.push_back(d > 0 ? "wheel+" : "wheel-");
  }
  void OnMouseOver(float x, float y, const MouseModifiers&) override { Event("over", x, y); }
  void OnMouseOut() override { calls.push_back("out"); }
  bool OnKeyDown(float, float, const IKeyPress& key) override {
    calls.push_back(std::string("key ") + key.utf8);
    return takesKeys;
  }
  void OnPopupMenuSelection(IPopupMenu* menu, int valIdx) override {
    chosenMenus.push_back(menu);
    IControl::OnPopupMenuSelection(menu, valIdx);
  }

  void Event(const char* what, float x, float y) {
    calls.push_back(what);
    lastX = x;
    lastY = y;
  }

  IColor colour;
  int draws = 0;
  std::vector<std::string> calls;
  std::vector<IPopupMenu*> chosenMenus;
  float lastX = 0.0f;
  float lastY = 0.0f;
  bool takesKeys = false;
};

// An editor of 200 x 100 design units over the recording delegate, with its
// test artwork: "STRIP@2X.PNG" (four solid frames of 20 x 10 stored pixels,
// stacked), "ROW@2X.PNG" (the same four side by side).
class GraphicsTest {
public:
  explicit GraphicsTest(float scale = 1.0f) : ui(OpenEditor(scale)) {
    resources.Add("STRIP@2X.PNG", SolidStripPng(20, 10, {kRed, kGreen, kBlue, kYellow}));
    resources.Add("ROW@2X.PNG", SolidStripPng(20, 10, {kRed, kGreen, kBlue, kYellow}, true));
    ui.SetResources(resources);
  }

  template <typename T> T* Attach(T* control, int tag = -1) {
    return static_cast<T*>(ui.AttachControl(control, tag));
  }
  IColor Pixel(int x, int y) {
    return static_cast<ImageDrawingSurface&>(ui.GetDrawingSurface()).PixelAt(x, y);
  }
  void Click(float x, float y, MouseModifiers mod = {.L = true}) {
    ui.OnMouseDown(x, y, mod);
    ui.OnMouseUp(x, y, mod);
  }

  // The delegate owns the editor, as the plug-in does, so that its pushes
  // reach the controls.
  IGraphics& OpenEditor(float scale) {
    delegate.SetMakeGraphicsFunc(
        [this, scale] { return new IGraphics(delegate, 200, 100, 60, scale); });
    delegate.OpenEditor();
    return *delegate.GetUI();
  }

  RecordingDelegate delegate;
  ResourceLibrary resources{&ResourceLibrary::Embedded()};
  IGraphics& ui;
};

} // namespace graphics_test
