#pragma once

// A small editor for the tests of the editor in a host's X11 window, on any
// interface layer: a knob (a bar), a switch, a value field that prompts on a
// double click, a corner resizer (scale 0.5 to 2) and a key handler that
// records keys, 200 x 120 design units; and a host listener that records
// what the plug-in tells the host.

#include "framework/graphics/ICornerResizerControl.h"
#include "framework/graphics/IGraphics.h"
#include "framework/graphics/IKnobControlBase.h"
#include "tools/host/HostListener.h"
#include "tools/host/x11/X11HostWindow.h"

#include <cstring>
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
  ModeSwitch(const IRect& r, int param) : IControl(r, param) { SetTooltip("The mode"); }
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
  ValueField(const IRect& r, int param) : IControl(r, param) {
    SetPromptDisabled(false);
    SetTextEntryLength(8);
  }
  void OnMouseDblClick(float, float, const MouseModifiers&) override { PromptUserInput(); }
  void Draw(IGraphics& g) override { g.FillRect({255, 20, 20, 90}, GetRECT()); }
};

// The test editor's controls, laid out on an editor.
struct TestEditor {
  // Parameters of the knob, the switch and the value field.
  TestEditor(int knobParam, int switchParam, int fieldParam)
      : knobParam(knobParam), switchParam(switchParam), fieldParam(fieldParam) {}

  void Layout(IGraphics& ui) {
    ui.EnableMouseOver(true);
    ui.SetScaleLimits(0.5f, 2.0f);
    ui.AttachControl(new IControl(ui.GetBounds())); // background
    knob = static_cast<KnobBar*>(ui.AttachControl(new KnobBar(kKnobRect, knobParam)));
    modeSwitch =
        static_cast<ModeSwitch*>(ui.AttachControl(new ModeSwitch(kSwitchRect, switchParam)));
    ui.AttachControl(new ValueField(kFieldRect, fieldParam));
    ui.AttachCornerResizer(new ICornerResizerControl(ui.GetBounds(), 16.0f),
                           IGraphics::ResizeMode::Scale);
    // Every key is used but the space bar, which stays the host's.
    ui.SetKeyHandlerFunc([this](const IKeyPress& key, bool isUp) {
      if (std::strcmp(key.utf8, " ") == 0) return false;
      if (!isUp) keys.push_back(key);
      return true;
    });
  }

  int knobParam, switchParam, fieldParam;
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

} // namespace x11_test
