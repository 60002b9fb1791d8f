#pragma once

// A small editor on the VST 3 layer, embedded through the command-line host's
// own classes (its run loop, window and editor frame) in a window of a
// virtual X server, so that tests can act on it with xdotool as a user would.
//
// The editor (200 x 120 design units): a knob for "Gain" (a bar), a switch for
// "Mode", a value field for "Freq" that prompts on a double click, a corner
// resizer (scale 0.5 to 2) and a key handler that records keys.

#include "framework/Vst3TestPlug.h"
#include "framework/graphics/ICornerResizerControl.h"
#include "framework/graphics/IGraphicsLinux.h"
#include "framework/graphics/IKnobControlBase.h"
#include "support/XvfbDisplay.h"
#include "tools/host/HostRunLoop.h"
#include "tools/host/Vst3ComponentHandler.h"
#include "tools/host/Vst3HostedEditor.h"
#include "tools/host/X11HostWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace x11_test {

inline const IRect kKnobRect{20, 20, 60, 100};
inline const IRect kSwitchRect{80, 20, 120, 50};
inline const IRect kFieldRect{80, 60, 180, 80};
constexpr int kEditorW = 200;
constexpr int kEditorH = 120;

class KnobBar : public IKnobControlBase {
public:
  using IKnobControlBase::IKnobControlBase;
  void Draw(IGraphics& g) override {
    const IRect& r = GetRECT();
    g.FillRect({255, 40, 40, 40}, r);
    const float top = r.B - static_cast<float>(GetValue()) * r.H();
    g.FillRect({255, 230, 160, 20}, {r.L, top, r.R, r.B});
  }
};

class ModeSwitch : public IControl {
public:
  explicit ModeSwitch(const IRect& r) : IControl(r, Vst3TestPlug::kMode) { SetTooltip("The mode"); }
  void OnMouseDown(float, float, const MouseModifiers& mod) override {
    clicks.push_back(mod);
    SetValue(GetValue() > 0.0 ? 0.0 : 1.0);
    SetDirty(true);
  }
  void Draw(IGraphics& g) override {
    g.FillRect(GetValue() > 0.0 ? IColor{255, 40, 200, 60} : IColor{255, 90, 20, 20}, GetRECT());
  }
  std::vector<MouseModifiers> clicks;
};

class ValueField : public IControl {
public:
  explicit ValueField(const IRect& r) : IControl(r, Vst3TestPlug::kFreq) {
    SetPromptDisabled(false);
    SetTextEntryLength(8);
  }
  void OnMouseDblClick(float, float, const MouseModifiers&) override { PromptUserInput(); }
  void Draw(IGraphics& g) override { g.FillRect({255, 20, 20, 90}, GetRECT()); }
};

// The test plug-in with that editor at a given scale.
class EditorPlug : public Vst3TestPlug {
public:
  explicit EditorPlug(float scale = 1.0f) {
    SetMakeGraphicsFunc(
        [this, scale] { return new IGraphicsLinux(*this, kEditorW, kEditorH, 60, scale); });
    SetLayoutFunc([this](IGraphics* ui) { Layout(*ui); });
  }

  void Layout(IGraphics& ui) {
    ui.EnableMouseOver(true);
    ui.SetScaleLimits(0.5f, 2.0f);
    ui.AttachControl(new IControl(ui.GetBounds())); // background
    knob = static_cast<KnobBar*>(ui.AttachControl(new KnobBar(kKnobRect, kGain)));
    modeSwitch = static_cast<ModeSwitch*>(ui.AttachControl(new ModeSwitch(kSwitchRect)));
    ui.AttachControl(new ValueField(kFieldRect));
    ui.AttachCornerResizer(new ICornerResizerControl(ui.GetBounds(), 16.0f),
                           IGraphics::ResizeMode::Scale);
    ui.SetKeyHandlerFunc([this](const IKeyPress& key, bool isUp) {
      if (!isUp) keys.push_back(key);
      return true;
    });
  }

  KnobBar* knob = nullptr;
  ModeSwitch* modeSwitch = nullptr;
  std::vector<IKeyPress> keys;
};

// What the host was told, in order, as text: "begin 0", "perform 0", "end 0",
// "resize W H".
class RecordingListener : public HostListener {
public:
  void OnBeginEdit(int index) override { Add("begin " + std::to_string(index)); }
  void OnPerformEdit(int index, double value) override {
    Add("perform " + std::to_string(index));
    std::lock_guard<std::mutex> hold(lock);
    lastValue = value;
  }
  void OnEndEdit(int index) override { Add("end " + std::to_string(index)); }
  bool OnResizeRequest(int width, int height) override {
    Add("resize " + std::to_string(width) + " " + std::to_string(height));
    if (window) window->Resize(width, height);
    return true;
  }
  std::vector<std::string> Told() {
    std::lock_guard<std::mutex> hold(lock);
    return told;
  }
  void Clear() {
    std::lock_guard<std::mutex> hold(lock);
    told.clear();
  }
  X11HostWindow* window = nullptr;
  double lastValue = 0.0;

private:
  void Add(std::string line) {
    std::lock_guard<std::mutex> hold(lock);
    told.push_back(std::move(line));
  }
  std::mutex lock;
  std::vector<std::string> told;
};

// The plug-in's editor in a host window: opened by the constructor.
class X11EditorTest : public ::testing::Test {
protected:
  explicit X11EditorTest(float scale = 1.0f, bool offerRunLoop = true)
      : plug(new EditorPlug(scale)) {
    XvfbDisplay::Get();
    plug->initialize(nullptr);
    handler.SetListener(&listener);
    plug->setComponentHandler(&handler);
    window = std::make_unique<X11HostWindow>("test", 10, 10);
    listener.window = window.get();
    editor = std::make_unique<Vst3HostedEditor>(*plug, loop, listener, offerRunLoop);
    int w = 0, h = 0;
    EXPECT_TRUE(editor->Size(w, h));
    window->Resize(w, h);
    editor->Open(window->WindowId());
    Settle();
  }
  ~X11EditorTest() override {
    editor.reset();
    window.reset();
    plug->terminate();
    plug->release();
  }

  IGraphics& UI() { return *plug->GetUI(); }
  // The editor's own X11 window.
  uint32_t EditorWindow() { return static_cast<IGraphicsLinux&>(UI()).WindowId(); }

  void Pump() {
    loop.RunOnce(5);
    window->ProcessEvents();
  }
  bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000) {
    return XvfbDisplay::WaitFor(
        done, [this] { Pump(); }, timeoutMs);
  }
  // Runs the host's loop for a while, so that the events of a user's action
  // have arrived and been drawn.
  void Settle(int ms = 150) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) Pump();
  }

  // xdotool at editor coordinates (the window's pixels divided by the scale).
  std::vector<std::string> MoveTo(float x, float y) {
    const float s = UI().GetDrawScale();
    return {"mousemove", "--window", std::to_string(EditorWindow()),
            std::to_string(static_cast<int>(x * s)), std::to_string(static_cast<int>(y * s))};
  }
  bool Xdo(std::vector<std::string> args) { return XvfbDisplay::XdoTool(std::move(args)); }
  static std::vector<std::string> Then(std::vector<std::string> a,
                                       const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  EditorPlug* plug;
  RecordingListener listener;
  Vst3ComponentHandler handler;
  HostRunLoop loop;
  std::unique_ptr<X11HostWindow> window;
  std::unique_ptr<Vst3HostedEditor> editor;
};

} // namespace x11_test
