#pragma once

// The test editor on the VST 3 layer ("Gain" on the knob, "Mode" on the
// switch, "Freq" in the value field), embedded through the command-line
// host's own classes (its run loop, window and editor frame) in a window of a
// virtual X server, so that tests can act on it with xdotool as a user would.

#include "framework/Vst3TestPlug.h"
#include "framework/x11/IGraphicsLinux.h"
#include "support/X11TestEditor.h"
#include "support/XvfbDisplay.h"
#include "tools/host/HostRunLoop.h"
#include "tools/host/Vst3ComponentHandler.h"
#include "tools/host/Vst3HostedEditor.h"
#include "tools/host/x11/X11HostWindow.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace x11_test {

// The test plug-in with the test editor at a given scale.
class EditorPlug : public Vst3TestPlug {
public:
  explicit EditorPlug(float scale = 1.0f, bool hostResize = true)
      : Vst3TestPlug(kChannelIOText, nullptr, hostResize) {
    SetMakeGraphicsFunc(
        [this, scale] { return new IGraphicsLinux(*this, kEditorW, kEditorH, 60, scale); });
    SetLayoutFunc([this](IGraphics* ui) { editor.Layout(*ui); });
  }
  TestEditor editor{kGain, kMode, kFreq};
};

// The plug-in's editor in a host window: opened by the constructor.
class X11EditorTest : public ::testing::Test {
protected:
  explicit X11EditorTest(float scale = 1.0f, bool offerRunLoop = true, bool hostResize = true)
      : plug(new EditorPlug(scale, hostResize)) {
    XvfbDisplay::Get();
    plug->initialize(nullptr);
    handler.SetListener(&listener);
    plug->setComponentHandler(&handler);
    window = std::make_unique<X11HostWindow>("test", 10, 10);
    listener.window = window.get();
    editor = std::make_unique<Vst3HostedEditor>(*plug, loop, listener, offerRunLoop);
    // The keys the host's window gets go to the editor, as a DAW passes them.
    window->SetKeyCallback([this](const HostKeyEvent& key) {
      const bool used = editor->Key(key.down, key.character, key.virtualKey, key.modifiers);
      if (key.down) hostKeys.push_back(key.name + (used ? " used" : " unused"));
    });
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
  std::vector<std::string> hostKeys; // "NAME used" or "NAME unused", key presses only
};

} // namespace x11_test
