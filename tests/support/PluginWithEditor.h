#pragma once

// A plug-in instance in a temporary data folder with a headless editor whose
// layout binds one control to every parameter, so tests can watch what the
// host is told, what the controls show and how often the handler runs.

#include "core/VANTOnogpu.h"
#include "editor/controls/IBSwitchControlMT.h"
#include "framework/graphics/IPopupMenu.h"
#include "framework/graphics/IPopupMenuControl.h"
#include "framework/graphics/MouseModifiers.h"
#include "support/ScopedDataHome.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// The editor's mute and solo switch without artwork, whose click in progress
// a test can hold without going through the switch's own mouse-down.
class ClickableSwitch : public IBSwitchControlMT {
public:
  explicit ClickableSwitch(int paramIdx) : IBSwitchControlMT(0, 0, paramIdx, IBitmap(), true) {}
  void Press(MouseModifiers m) { mouseMods = m; }
  void Release() { mouseMods = {}; }
};

// The plug-in with the host's side of the parameter traffic recorded.
class RecordingPlugin : public VANTOnogpu {
public:
  using VANTOnogpu::VANTOnogpu;

  void OnParamChange(int paramIdx, ParamSource source, int sampleOffset) override {
    ++handlerCalls;
    VANTOnogpu::OnParamChange(paramIdx, source, sampleOffset);
  }

  // Both are written on whatever thread the change arrives on.
  std::atomic<int> handlerCalls{0};
  std::vector<std::pair<int, double>> hostTold; // parameter, normalised value; under hostLock
  std::vector<bool> hostToldAsEdit;             // whether each was a person's edit; under hostLock
  std::vector<int> latencyTold;                 // every latency reported; under hostLock
  std::mutex hostLock;

protected:
  void InformHostOfParamChange(int paramIdx, double normalized, bool edit) override {
    std::lock_guard<std::mutex> lock(hostLock);
    hostTold.emplace_back(paramIdx, normalized);
    hostToldAsEdit.push_back(edit);
  }
  void InformHostOfLatencyChange(int samples) override {
    std::lock_guard<std::mutex> lock(hostLock);
    latencyTold.push_back(samples);
  }
};

class PluginWithEditor {
public:
  PluginWithEditor() {
    plugin.SetMakeGraphicsFunc([this] { return new IGraphics(plugin, 548, 520, 60, 1.0f); });
    plugin.SetLayoutFunc([this](IGraphics* ui) { Layout(ui); });
  }

  // The mute and solo switches of parameters 9 to 18 carry the tags 5 to 14.
  static constexpr int kSwitchTagOffset = 4;

  void OpenEditor() { plugin.OpenEditor(); }
  void CloseEditor() { plugin.CloseEditor(); }
  IGraphics& UI() { return *plugin.GetUI(); }

  // The first control bound to the parameter.
  IControl* ControlOf(int paramIdx) {
    for (int i = 0; i < UI().NControls(); ++i)
      if (UI().GetControl(i)->GetParamIdx() == paramIdx) return UI().GetControl(i);
    return nullptr;
  }
  ClickableSwitch& SwitchOf(int paramIdx) {
    return static_cast<ClickableSwitch&>(*UI().GetControlWithTag(paramIdx - kSwitchTagOffset));
  }

  // A change as the framework delivers it: the parameter takes the plain value,
  // then the handler runs with the source.
  void Change(int paramIdx, double plain, ParamSource source = kUI) {
    plugin.GetParam(paramIdx)->SetPlainValue(plain);
    plugin.OnParamChange(paramIdx, source, -1);
  }
  double Value(int paramIdx) { return plugin.GetParam(paramIdx)->Value(); }

  // Opens a small popup menu in the editor, and closes it as the user would.
  void OpenPopupMenu() {
    if (menu.NItems() == 0) menu.AddItem("item");
    UI().CreatePopupMenu(*UI().GetControl(0), menu, IRect(10.0f, 10.0f, 60.0f, 30.0f));
  }
  void ClosePopupMenu() { UI().OnKeyDown(0.0f, 0.0f, IKeyPress(KeyCode::Escape)); }
  bool PopupMenuOpen() {
    return UI().GetPopupMenuControl() != nullptr && UI().GetPopupMenuControl()->GetState() > 0;
  }
  double Normalized(int paramIdx, double plain) {
    return plugin.GetParam(paramIdx)->NormalizeValue(plain);
  }

private:
  void Layout(IGraphics* ui) {
    for (int p = 0; p < kNumParams; ++p) {
      const bool isSwitch = p >= kParamMuteFirst && p < kParamSoloFirst + 5;
      if (isSwitch)
        ui->AttachControl(new ClickableSwitch(p), p - kSwitchTagOffset);
      else
        ui->AttachControl(new IControl(IRect(), p));
    }
    // As the editor's own layout does at its end.
    plugin.layoutDone = true;
    plugin.UpdateControlStates();
  }

  ScopedDataHome dataHome;
  IPopupMenu menu;

public:
  RecordingPlugin plugin{InstanceInfo{}};
};
