// The editor of the VST 2.4 layer in a host's X11 window: opened with the
// host's window, driven by the host's idle calls, telling the host of edits
// and asking it for new sizes through the host's callback.

#include "TestPlugVST2.h"

#include "framework/vst2/VstEditorRect.h"
#include "framework/x11/IGraphicsLinux.h"
#include "support/ScopedTempFolder.h"
#include "support/X11TestEditor.h"
#include "support/XvfbDisplay.h"
#include "tools/host/Vst2HostedEditor.h"
#include "tools/host/x11/X11HostWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

using namespace x11_test;
using Told = std::vector<std::string>;

// The host's callback, telling a listener what the plug-in reports.
struct ListeningHost {
  // Must point at a live listener whenever the plug-in may call back, because Callback uses it
  // without a check. The fixture sets it before the plug-in is built and clears it only after
  // close.
  static inline RecordingListener* listener = nullptr;

  // Begin and end edits answer 1, automation answers 0, and size requests answer with the
  // listener's decision. Every other opcode gets 0, except the version query.
  static intptr_t Callback(AEffect*, int32_t opcode, int32_t index, intptr_t value, void*,
                           float opt) {
    switch (opcode) {
    case kHostVersion:
      return kVstInterfaceVersion;
    case kHostBeginEdit:
      listener->OnBeginEdit(index);
      return 1;
    case kHostAutomate:
      listener->OnPerformEdit(index, opt);
      return 0;
    case kHostEndEdit:
      listener->OnEndEdit(index);
      return 1;
    case kHostSizeWindow:
      // value carries the requested height and index the width, which the listener sees as "resize
      // w h".
      return listener->OnResizeRequest(index, static_cast<int>(value)) ? 1 : 0;
    default:
      return 0;
    }
  }
};

class EditorPlugVST2 : public TestPlugVST2 {
public:
  // Graphics are made on demand at kEditorW by kEditorH and scale 1. The layout hands the UI to
  // the TestEditor.
  EditorPlugVST2() : TestPlugVST2(Info()) {
    SetMakeGraphicsFunc([this] { return new IGraphicsLinux(*this, kEditorW, kEditorH, 60, 1.0f); });
    SetLayoutFunc([this](IGraphics* ui) { editor.Layout(*ui); });
  }
  static InstanceInfo Info() {
    InstanceInfo info;
    info.hostCallback = reinterpret_cast<void*>(&ListeningHost::Callback);
    return info;
  }
  // Controls for gain, mute and scale. It also records the keys it receives.
  TestEditor editor{kGain, kMute, kScale};
};

class Vst2EditorWindowTest : public ::testing::Test {
protected:
  // The order matters: the display and listener first, then the plug-in and open, then the host
  // window sized from the editor rectangle, and finally opening the editor into that window. The
  // 150 ms of idle calls let the first frame be drawn.
  Vst2EditorWindowTest() {
    XvfbDisplay::Get();
    ListeningHost::listener = &listener;
    plug = new EditorPlugVST2;
    plug->Dispatch(kEffOpen);
    window = std::make_unique<X11HostWindow>("test", 10, 10);
    listener.window = window.get();
    editor = std::make_unique<Vst2HostedEditor>(plug->GetEffect());
    int w = 0, h = 0;
    EXPECT_TRUE(editor->Size(w, h));
    window->Resize(w, h);
    editor->Open(window->WindowId());
    Idle(150);
  }
  // The editor wrapper is released first, while the plug-in it holds still exists. The plug-in is
  // then closed, which deletes it, and the window is destroyed last.
  ~Vst2EditorWindowTest() override {
    editor.reset();
    plug->Dispatch(kEffClose); // deletes the plug-in
    window.reset();
    ListeningHost::listener = nullptr;
  }

  IGraphics& UI() { return *plug->GetUI(); }
  // The editor's own X11 child window, which the xdotool commands and screenshots use.
  uint32_t EditorWindow() { return static_cast<IGraphicsLinux&>(UI()).WindowId(); }
  // The host's editor thread: idle calls every 40 ms, as Ardour makes them.
  void Idle(int ms) {
    // Runs whole 40 ms idle steps until the deadline, so the last step may end after it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) IdleOnce();
  }
  void IdleOnce() {
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    editor->Idle();
    window->ProcessEvents();
  }
  bool WaitFor(const std::function<bool()>& done) {
    // Keeps the host's idle and event loop running while the condition is polled.
    return XvfbDisplay::WaitFor(done, [this] { IdleOnce(); });
  }
  // Builds an xdotool move to a point inside the editor window.
  std::vector<std::string> MoveTo(int x, int y) {
    return {"mousemove", "--window", std::to_string(EditorWindow()), std::to_string(x),
            std::to_string(y)};
  }
  static std::vector<std::string> Then(std::vector<std::string> a,
                                       const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  RecordingListener listener;
  EditorPlugVST2* plug = nullptr;
  std::unique_ptr<X11HostWindow> window;
  std::unique_ptr<Vst2HostedEditor> editor;
};

// The rectangle must equal the editor's pixel size. A nonzero idle count shows the host's idle
// calls reach RunIdleTasks.
TEST_F(Vst2EditorWindowTest, TheRectangleIsTheEditorsPixelSizeAndIdleCallsDrawIt) {
  VstEditorRect* rect = nullptr;
  ASSERT_EQ(plug->Dispatch(kEffEditGetRect, 0, 0, &rect), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right - rect->left, kEditorW);
  EXPECT_EQ(rect->bottom - rect->top, kEditorH);
  EXPECT_GT(plug->idleTicks, 0);

  ScopedTempFolder folder;
  // A fresh Draw of the UI must match the window's screenshot pixel for pixel.
  cairo_surface_t* shot = XvfbDisplay::Screenshot(EditorWindow(), folder.str() + "/shot.png");
  ASSERT_NE(shot, nullptr);
  UI().Draw();
  EXPECT_EQ(DifferingPixels(UI().GetDrawingSurface().Surface(), shot), 0);
  cairo_surface_destroy(shot);
}

TEST_F(Vst2EditorWindowTest, EditsAreWrappedInBeginAndEndAndADragIsOneGesture) {
  // A click on the mute control gives one begin, perform and end for parameter 1.
  ASSERT_TRUE(XvfbDisplay::XdoTool(Then(MoveTo(100, 35), {"click", "1"})));
  ASSERT_TRUE(WaitFor([&] { return plug->GetParam(TestPlugVST2::kMute)->Value() == 1.0; }));
  Idle(80);
  EXPECT_EQ(listener.Told(), (Told{"begin 1", "perform 1", "end 1"}));

  listener.Clear();
  // The drag on the gain control is held between moves, so the whole drag must give exactly one
  // begin and one end for parameter 0, with at least one perform between them.
  ASSERT_TRUE(XvfbDisplay::XdoTool(Then(MoveTo(40, 60), {"mousedown", "1"})));
  Idle(80);
  for (int y : {55, 50, 45}) ASSERT_TRUE(XvfbDisplay::XdoTool(MoveTo(40, y)));
  ASSERT_TRUE(XvfbDisplay::XdoTool({"mouseup", "1"}));
  ASSERT_TRUE(
      WaitFor([&] { return !listener.Told().empty() && listener.Told().back() == "end 0"; }));
  const Told told = listener.Told();
  EXPECT_EQ(told.front(), "begin 0");
  EXPECT_EQ(std::count(told.begin(), told.end(), "begin 0"), 1);
  EXPECT_EQ(std::count(told.begin(), told.end(), "end 0"), 1);
  EXPECT_GE(std::count(told.begin(), told.end(), "perform 0"), 1);
}

TEST_F(Vst2EditorWindowTest, TheCornerResizerAsksTheHostForTheNewSize) {
  // The drag ends at 1.5 times its start on both axes (288/192 and 168/112). The test expects that
  // draw scale, a host request of 300 by 180, a host window 300 wide and a matching rectangle.
  ASSERT_TRUE(XvfbDisplay::XdoTool(Then(MoveTo(192, 112), {"mousedown", "1"})));
  Idle(80);
  ASSERT_TRUE(XvfbDisplay::XdoTool(Then(MoveTo(288, 168), {"mouseup", "1"})));
  ASSERT_TRUE(WaitFor([&] { return UI().GetDrawScale() == 1.5f && !UI().IsResizeDrag(); }));
  ASSERT_FALSE(listener.Told().empty());
  EXPECT_EQ(listener.Told().back(), "resize 300 180");
  EXPECT_EQ(window->Width(), 300);
  VstEditorRect* rect = nullptr;
  ASSERT_EQ(plug->Dispatch(kEffEditGetRect, 0, 0, &rect), 1);
  EXPECT_EQ(rect->right, 300);
  EXPECT_EQ(rect->bottom, 180);
}

TEST_F(Vst2EditorWindowTest, KeysFromTheHostReachTheEditor) {
  // 'q', then the host's Return key, with Shift.
  EXPECT_EQ(plug->Dispatch(kEffEditKeyDown, 'q', 0, nullptr, 0.0f), 1);
  EXPECT_EQ(plug->Dispatch(kEffEditKeyDown, 0, 4, nullptr, 1.0f), 1);
  ASSERT_EQ(plug->editor.keys.size(), 2u);
  EXPECT_STREQ(plug->editor.keys[0].utf8, "q");
  EXPECT_EQ(plug->editor.keys[1].key, KeyCode::Enter);
  EXPECT_TRUE(plug->editor.keys[1].S);
  // A key that is neither a character nor an editing key is not taken.
  EXPECT_EQ(plug->Dispatch(kEffEditKeyDown, 0, 40, nullptr, 0.0f), 0);
}

TEST_F(Vst2EditorWindowTest, CloseAndReopenAndABadParentLeaveNoEditor) {
  // Repeated close and reopen in the same host window must leave exactly one UI after open and
  // none after close.
  for (int i = 0; i < 100; ++i) {
    editor->Close();
    ASSERT_EQ(plug->GetUI(), nullptr);
    editor->Open(window->WindowId());
    ASSERT_NE(plug->GetUI(), nullptr);
    editor->Idle();
  }
  editor->Close();
  // A window id that names no window: nothing opens.
  EXPECT_EQ(plug->Dispatch(kEffEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t{0x7fffff})), 0);
  EXPECT_EQ(plug->GetUI(), nullptr);
  EXPECT_EQ(plug->Dispatch(kEffEditOpen, 0, 0, nullptr), 0);
}

} // namespace
