// The editor inside a host's X11 window, driven by a user's pointer and keys
// (xdotool on a virtual X server) and by the host's run loop.

#include "X11EditorFixture.h"

#include "framework/graphics/ITextEntryControl.h"
#include "framework/graphics/ImageDrawingSurface.h"
#include "support/ScopedTempFolder.h"

#include <xcb/xcb.h>

namespace {

using namespace x11_test;
using Told = std::vector<std::string>;

// The children of a window, and whether a window carries a property.
std::vector<uint32_t> Children(uint32_t window) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  std::vector<uint32_t> children;
  if (auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr)) {
    const xcb_window_t* list = xcb_query_tree_children(tree);
    children.assign(list, list + xcb_query_tree_children_length(tree));
    std::free(tree);
  }
  xcb_disconnect(c);
  return children;
}

std::vector<uint32_t> Property32(uint32_t window, const char* name) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  std::vector<uint32_t> values;
  auto* atom = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  if (atom != nullptr) {
    auto* p = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, atom->atom, XCB_ATOM_ANY, 0, 16), nullptr);
    if (p != nullptr && p->format == 32) {
      const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(p));
      values.assign(v, v + xcb_get_property_value_length(p) / 4);
    }
    std::free(p);
    std::free(atom);
  }
  xcb_disconnect(c);
  return values;
}

// Where the pointer is, relative to a window.
std::pair<int, int> PointerIn(uint32_t window) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  std::pair<int, int> at{-1, -1};
  if (auto* p = xcb_query_pointer_reply(c, xcb_query_pointer(c, window), nullptr)) {
    at = {p->win_x, p->win_y};
    std::free(p);
  }
  xcb_disconnect(c);
  return at;
}

class X11EditorWindowTest : public X11EditorTest {
protected:
  double Value(int param) { return plug->GetParam(param)->Value(); }
  // The editor window's picture against the editor's own image.
  int DifferingFromHeadless() {
    ScopedTempFolder folder;
    cairo_surface_t* shot = XvfbDisplay::Screenshot(EditorWindow(), folder.str() + "/shot.png");
    if (shot == nullptr) return -1;
    UI().Draw();
    if (const char* keep = std::getenv("VANTO_KEEP_SHOTS")) cairo_surface_write_to_png(shot, keep);
    const int n = DifferingPixels(UI().GetDrawingSurface().Surface(), shot);
    cairo_surface_destroy(shot);
    return n;
  }
};

TEST_F(X11EditorWindowTest, TheEditorIsAnXEmbedChildOfTheHostWindowAndShowsItsPicture) {
  ASSERT_EQ(Children(window->WindowId()), std::vector<uint32_t>{EditorWindow()});
  EXPECT_EQ(Property32(EditorWindow(), "_XEMBED_INFO"), (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(window->Width(), kEditorW);
  EXPECT_EQ(window->Height(), kEditorH);
  EXPECT_EQ(DifferingFromHeadless(), 0);
}

TEST_F(X11EditorWindowTest, AClickIsOneEditAndShiftReachesTheControl) {
  ASSERT_TRUE(Xdo(Then(MoveTo(100, 35), {"click", "1"})));
  ASSERT_TRUE(WaitFor([&] { return plug->getParamNormalized(Vst3TestPlug::kMode) == 1.0; }));
  Settle();
  EXPECT_EQ(listener.Told(), (Told{"begin 1", "perform 1", "end 1"}));
  EXPECT_EQ(DifferingFromHeadless(), 0);

  listener.Clear();
  ASSERT_TRUE(Xdo({"keydown", "shift", "click", "1", "keyup", "shift"}));
  ASSERT_TRUE(WaitFor([&] { return plug->getParamNormalized(Vst3TestPlug::kMode) == 0.0; }));
  Settle();
  EXPECT_EQ(listener.Told(), (Told{"begin 1", "perform 1", "end 1"}));
  ASSERT_EQ(plug->editor.modeSwitch->clicks.size(), 2u);
  EXPECT_TRUE(plug->editor.modeSwitch->clicks[0].L);
  EXPECT_FALSE(plug->editor.modeSwitch->clicks[0].S);
  EXPECT_TRUE(plug->editor.modeSwitch->clicks[1].S);
}

TEST_F(X11EditorWindowTest, AKnobDragIsOneGestureWithTheCursorHiddenAndPutBack) {
  const double before = UI().GetControl(1)->GetValue();
  ASSERT_TRUE(Xdo(Then(MoveTo(40, 60), {"mousedown", "1"})));
  ASSERT_TRUE(WaitFor([&] { return UI().CursorHidden(); }));
  for (int y : {55, 50, 45, 40}) ASSERT_TRUE(Xdo(MoveTo(40, static_cast<float>(y))));
  ASSERT_TRUE(Xdo({"mouseup", "1"}));
  ASSERT_TRUE(WaitFor([&] { return !UI().CursorHidden(); }));
  Settle();
  // 20 units up over a drag range of 80 units, geared by 4: 1/16 more.
  EXPECT_NEAR(UI().GetControl(1)->GetValue(), before + 20.0 / 80.0 / 4.0, 1e-6);
  EXPECT_NEAR(plug->getParamNormalized(Vst3TestPlug::kGain), before + 1.0 / 16.0, 1e-6);
  const Told told = listener.Told();
  ASSERT_GE(told.size(), 3u);
  EXPECT_EQ(told.front(), "begin 0");
  EXPECT_EQ(told.back(), "end 0");
  EXPECT_EQ(std::count(told.begin(), told.end(), "begin 0"), 1);
  EXPECT_EQ(std::count(told.begin(), told.end(), "perform 0"), static_cast<long>(told.size()) - 2);
  EXPECT_EQ(PointerIn(EditorWindow()), (std::pair<int, int>{40, 60}));
  EXPECT_EQ(DifferingFromHeadless(), 0);
}

TEST_F(X11EditorWindowTest, WheelButtonsTurnWholeNotches) {
  struct Case {
    const char* button;
    double change;
  };
  const Case cases[] = {{"4", 0.01}, {"5", -0.01}, {"7", 0.01}, {"6", -0.01}};
  ASSERT_TRUE(Xdo(MoveTo(40, 60)));
  for (const Case& c : cases) {
    const double before = UI().GetControl(1)->GetValue();
    listener.Clear();
    ASSERT_TRUE(Xdo({"click", c.button}));
    ASSERT_TRUE(WaitFor([&] { return UI().GetControl(1)->GetValue() != before; })) << c.button;
    Settle(50);
    EXPECT_NEAR(UI().GetControl(1)->GetValue() - before, c.change, 1e-9) << c.button;
    EXPECT_EQ(listener.Told(), (Told{"begin 0", "perform 0", "end 0"})) << c.button;
  }
}

TEST_F(X11EditorWindowTest, ADoubleClickPromptsAndTypedTextWithEnterSetsTheValue) {
  ASSERT_TRUE(Xdo(Then(MoveTo(130, 70), {"click", "--repeat", "2", "--delay", "80", "1"})));
  ITextEntryControl* entry = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    entry = UI().GetTextEntryControl();
    return entry != nullptr && entry->IsOpen();
  }));
  listener.Clear();
  ASSERT_TRUE(Xdo({"key", "ctrl+a", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace",
                   "BackSpace", "BackSpace", "BackSpace"}));
  ASSERT_TRUE(Xdo({"type", "250"}));
  ASSERT_TRUE(Xdo({"key", "Return"}));
  ASSERT_TRUE(WaitFor([&] { return !entry->IsOpen(); }));
  Settle();
  EXPECT_DOUBLE_EQ(Value(Vst3TestPlug::kFreq), 250.0);
  EXPECT_EQ(listener.Told(), (Told{"begin 3", "perform 3", "end 3"}));

  // Two clicks too slow or too far apart are two clicks.
  ASSERT_TRUE(Xdo(Then(MoveTo(130, 70), {"click", "--repeat", "2", "--delay", "600", "1"})));
  Settle(300);
  EXPECT_FALSE(entry->IsOpen());
  ASSERT_TRUE(
      Xdo(Then(MoveTo(100, 70), Then({"click", "1"}, Then(MoveTo(170, 70), {"click", "1"})))));
  Settle(300);
  EXPECT_FALSE(entry->IsOpen());
}

// Clicks and drags leave the keyboard focus with the host's window, and the
// keys typed over the editor reach it through the host, which acts on those
// it does not use.
TEST_F(X11EditorWindowTest, ClicksAndDragsLeaveTheKeyboardWithTheHostWhichPassesKeysOn) {
  const uint32_t host = window->WindowId();
  ASSERT_TRUE(WaitFor([&] { return FocusWindow() == host; }));
  ASSERT_TRUE(Xdo(Then(MoveTo(100, 35), {"click", "1"})));
  ASSERT_TRUE(WaitFor([&] { return plug->getParamNormalized(Vst3TestPlug::kMode) == 1.0; }));
  Settle();
  EXPECT_EQ(FocusWindow(), host);
  ASSERT_TRUE(Xdo(Then(MoveTo(40, 60), {"mousedown", "1"})));
  ASSERT_TRUE(Xdo(MoveTo(40, 50)));
  ASSERT_TRUE(Xdo({"mouseup", "1"}));
  ASSERT_TRUE(WaitFor([&] { return !UI().CursorHidden(); }));
  Settle();
  EXPECT_EQ(FocusWindow(), host);

  ASSERT_TRUE(Xdo(MoveTo(150, 105)));
  ASSERT_TRUE(Xdo({"key", "q", "shift+a", "3", "KP_Add", "space"}));
  ASSERT_TRUE(WaitFor([&] { return hostKeys.size() >= 5; }));
  EXPECT_EQ(hostKeys, (Told{"q used", "A used", "3 used", "+ used", "space unused"}));
  ASSERT_EQ(plug->editor.keys.size(), 4u);
  EXPECT_STREQ(plug->editor.keys[0].utf8, "q");
  EXPECT_FALSE(plug->editor.keys[0].S);
  EXPECT_STREQ(plug->editor.keys[1].utf8, "A");
  EXPECT_TRUE(plug->editor.keys[1].S);
  EXPECT_STREQ(plug->editor.keys[2].utf8, "3");
  EXPECT_STREQ(plug->editor.keys[3].utf8, "+");
  EXPECT_EQ(FocusWindow(), host);
}

// A text entry holds the keyboard from its opening to its closing, however
// it closes, and the focus then goes back to the host's window.
TEST_F(X11EditorWindowTest, AnOpenEntryHoldsTheKeyboardAndGivesItBackWhenItCloses) {
  const uint32_t host = window->WindowId();
  ASSERT_TRUE(WaitFor([&] { return FocusWindow() == host; }));
  struct Case {
    const char* what;
    std::vector<std::string> close; // xdotool arguments
    double freq;                    // the value after it closed
  };
  const std::string hostId = std::to_string(host);
  const Case cases[] = {
      {"Return", {"key", "Return"}, 70.0},
      {"Escape", {"key", "Escape"}, 70.0}, // unchanged from the Return case
      {"a click elsewhere in the editor", Then(MoveTo(180, 20), {"click", "1"}), 70.0},
      {"another window taking the focus", {"windowfocus", "--sync", hostId}, 70.0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Xdo(Then(MoveTo(130, 70), {"click", "--repeat", "2", "--delay", "80", "1"})));
    ITextEntryControl* entry = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      entry = UI().GetTextEntryControl();
      return entry != nullptr && entry->IsOpen();
    })) << c.what;
    ASSERT_TRUE(WaitFor([&] { return FocusWindow() == EditorWindow(); })) << c.what;
    // Keys typed now reach the entry, not the host.
    hostKeys.clear();
    ASSERT_TRUE(Xdo({"key", "ctrl+a", "BackSpace", "BackSpace", "BackSpace", "BackSpace",
                     "BackSpace", "BackSpace", "BackSpace", "BackSpace", "7", "0"}));
    ASSERT_TRUE(WaitFor([&] { return entry->GetEntryText() == "70"; })) << c.what;
    ASSERT_TRUE(Xdo(c.close));
    ASSERT_TRUE(WaitFor([&] { return !entry->IsOpen(); })) << c.what;
    ASSERT_TRUE(WaitFor([&] { return FocusWindow() == host; })) << c.what;
    Settle();
    EXPECT_TRUE(hostKeys.empty()) << c.what;
    EXPECT_DOUBLE_EQ(Value(Vst3TestPlug::kFreq), c.freq) << c.what;
  }

  // Closing the editor with the entry open gives the focus back too.
  ASSERT_TRUE(Xdo(Then(MoveTo(130, 70), {"click", "--repeat", "2", "--delay", "80", "1"})));
  ASSERT_TRUE(WaitFor([&] { return FocusWindow() == EditorWindow(); }));
  editor->Close();
  ASSERT_TRUE(WaitFor([&] { return FocusWindow() == host; }));
}

TEST_F(X11EditorWindowTest, ATooltipShowsAfterARestAndGoesWhenThePointerLeaves) {
  ASSERT_TRUE(Xdo(MoveTo(100, 35)));
  ASSERT_TRUE(WaitFor([&] { return UI().GetMouseOverIdx() == 2; }));
  EXPECT_FALSE(UI().TooltipShowing());
  ASSERT_TRUE(WaitFor([&] { return UI().TooltipShowing(); }, 3000));
  Settle();
  EXPECT_EQ(DifferingFromHeadless(), 0);
  ASSERT_TRUE(Xdo({"mousemove", "--window", std::to_string(window->WindowId()), "500", "500"}));
  ASSERT_TRUE(WaitFor([&] { return UI().GetMouseOverIdx() == -1; }));
  EXPECT_FALSE(UI().TooltipShowing());
}

TEST_F(X11EditorWindowTest, TheCornerResizerAsksTheHostAndTheEditorFollowsHostResizes) {
  // From the corner at (192, 112) to twice as far along the diagonal.
  ASSERT_TRUE(Xdo(Then(MoveTo(192, 112), {"mousedown", "1"})));
  Settle(50);
  ASSERT_TRUE(
      Xdo({"mousemove", "--window", std::to_string(EditorWindow()), "384", "224", "mouseup", "1"}));
  ASSERT_TRUE(WaitFor([&] { return UI().GetDrawScale() == 2.0f && !UI().IsResizeDrag(); }));
  Settle();
  const Told told = listener.Told();
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), "resize 400 240");
  EXPECT_EQ(window->Width(), 400);
  EXPECT_EQ(window->Height(), 240);
  EXPECT_EQ(DifferingFromHeadless(), 0);

  // The host's window changes: the editor takes the largest scale that fits,
  // within its limits, and asks nothing back.
  listener.Clear();
  struct Case {
    int w, h;
    float scale;
    int tookW, tookH;
  };
  const Case cases[] = {
      {300, 300, 1.5f, 300, 180}, {1000, 1000, 2.0f, 400, 240}, {50, 50, 0.5f, 100, 60}};
  for (const Case& c : cases) {
    int w = c.w, h = c.h;
    editor->HostResized(w, h);
    EXPECT_FLOAT_EQ(UI().GetDrawScale(), c.scale) << c.w;
    EXPECT_EQ(w, c.tookW);
    EXPECT_EQ(h, c.tookH);
  }
  EXPECT_TRUE(listener.Told().empty());
}

TEST_F(X11EditorWindowTest, CloseAndReopenReleaseEverything) {
  for (int i = 0; i < 100; ++i) {
    editor->Close();
    ASSERT_EQ(plug->GetUI(), nullptr);
    ASSERT_EQ(loop.PluginHandlerCount(), 0);
    ASSERT_EQ(loop.PluginTimerCount(), 0);
    ASSERT_EQ(loop.References(), 1u);
    editor->Open(window->WindowId());
    ASSERT_NE(plug->GetUI(), nullptr);
    // The display connection and the frame timer, and the idle timer, which
    // has no other run loop here.
    ASSERT_EQ(loop.PluginHandlerCount(), 1);
    ASSERT_EQ(loop.PluginTimerCount(), 2);
    Pump();
  }
  editor->Close();
  Settle();
  EXPECT_TRUE(Children(window->WindowId()).empty());
}

class X11EditorWithoutHostResizingTest : public X11EditorTest {
protected:
  X11EditorWithoutHostResizingTest() : X11EditorTest(1.0f, true, false) {}
};

// A plug-in whose configuration keeps the host from resizing it: the host's
// window goes back to the editor's size, and a size the host gives all the
// same changes nothing; the editor's own resize asks the host once and tells
// it nothing more when the host answers.
TEST_F(X11EditorWithoutHostResizingTest, TheHostsSizesLeaveTheEditorAlone) {
  vst3::IPlugView& view = *editor->View();
  EXPECT_EQ(view.canResize(), vst3::kResultFalse);
  // The host's window goes back to the editor's size.
  int w = 900, h = 600;
  editor->HostResized(w, h);
  EXPECT_EQ(w, kEditorW);
  EXPECT_EQ(h, kEditorH);
  // A host that gives the view a size all the same: nothing changes, nothing is asked.
  vst3::ViewRect big{0, 0, 900, 600};
  EXPECT_EQ(view.checkSizeConstraint(&big), vst3::kResultTrue);
  EXPECT_EQ(big.Width(), kEditorW);
  big = {0, 0, 900, 600};
  EXPECT_EQ(view.onSize(&big), vst3::kResultOk);
  EXPECT_EQ(UI().GetDrawScale(), 1.0f);
  EXPECT_EQ(UI().ResizeCount(), 0);

  // The corner resizer to an odd scale in one step: one resize is asked, and
  // the host's answer (onSize with that size) leaves the scale as dragged.
  ASSERT_TRUE(Xdo(Then(MoveTo(192, 112), {"mousedown", "1"})));
  Settle(50);
  ASSERT_TRUE(
      Xdo({"mousemove", "--window", std::to_string(EditorWindow()), "221", "129", "mouseup", "1"}));
  ASSERT_TRUE(WaitFor([&] { return !UI().IsResizeDrag() && UI().GetDrawScale() != 1.0f; }));
  Settle();
  EXPECT_FLOAT_EQ(UI().GetDrawScale(), 350.0f / 304.0f);
  EXPECT_EQ(UI().ResizeCount(), 1);
  EXPECT_EQ(listener.Told(), (Told{"resize 230 138"}));
  EXPECT_EQ(window->Width(), 230);
  EXPECT_EQ(window->Height(), 138);
}

class X11EditorWithoutRunLoopTest : public X11EditorTest {
protected:
  X11EditorWithoutRunLoopTest() : X11EditorTest(1.0f, false) {}
};

TEST_F(X11EditorWithoutRunLoopTest, TheEditorRunsOnAThreadOfItsOwn) {
  EXPECT_EQ(loop.PluginHandlerCount(), 0);
  EXPECT_EQ(loop.PluginTimerCount(), 0);
  ASSERT_TRUE(Xdo(Then(MoveTo(100, 35), {"click", "1"})));
  ASSERT_TRUE(WaitFor([&] { return listener.Told().size() >= 3; }));
  EXPECT_EQ(listener.Told(), (Told{"begin 1", "perform 1", "end 1"}));
  editor->Close();
  EXPECT_EQ(plug->getParamNormalized(Vst3TestPlug::kMode), 1.0);
  EXPECT_GT(plug->idleTicks, 0);
}

} // namespace
