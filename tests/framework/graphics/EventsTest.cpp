// Events as a window system delivers them: mouse capture, mouse-over
// tracking and the hovered index, wheel notches, double clicks, keys, and the
// cursor hidden during a drag.

#include "GraphicsTestSupport.h"
#include "framework/graphics/IKnobControlBase.h"

#include <gtest/gtest.h>

namespace {

using namespace graphics_test;
using Calls = std::vector<std::string>;

class EventsTest : public ::testing::Test, public GraphicsTest {
protected:
  void SetUp() override {
    // The background is attached first and covers the whole editor. Later controls sit on top of
    // it for hit tests, and their indices are 0, 1 and 2.
    background = Attach(new RecordingControl({0, 0, 200, 100}));
    left = Attach(new RecordingControl({10, 10, 50, 50}));
    right = Attach(new RecordingControl({60, 10, 100, 50}));
    // The attach calls are cleared so that each test sees only its own events.
    for (RecordingControl* c : {background, left, right}) c->calls.clear();
  }
  RecordingControl* background = nullptr;
  RecordingControl* left = nullptr;
  RecordingControl* right = nullptr;
};

TEST_F(EventsTest, ADragStaysWithTheControlItStartedOn) {
  ui.OnMouseDown(20, 20, {.L = true});
  EXPECT_EQ(ui.GetCapturedControl(), left);
  // The mouse has left the left control, yet the left control still receives the drag.
  ui.OnMouseDrag(70, 20, 50, 0, {.L = true});   // over the right control now
  ui.OnMouseDrag(300, 20, 230, 0, {.L = true}); // outside the editor
  ui.OnMouseUp(300, 20, {});
  EXPECT_EQ(left->calls, (Calls{"down", "drag", "drag", "up"}));
  // Coordinates reach the captured control unclamped, even outside the editor.
  EXPECT_EQ(left->lastX, 300.0f);
  EXPECT_TRUE(right->calls.empty());
  EXPECT_EQ(ui.GetCapturedControl(), nullptr);

  // A release without a press reaches nobody.
  ui.OnMouseUp(20, 20, {});
  // The count stays at the four events from before.
  EXPECT_EQ(left->calls.size(), 4u);
}

TEST_F(EventsTest, HitTestingUsesTheTopmostControlAndHalfOpenRectangles) {
  enum { kBackground, kLeft, kRight };
  const struct {
    float x, y;
    int target;
  } cases[] = {{10, 10, kLeft},       {49.9f, 49.9f, kLeft}, {50, 20, kBackground},
               {20, 50, kBackground}, {60, 10, kRight},      {150, 80, kBackground}};
  RecordingControl* controls[] = {background, left, right};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    Click(c.x, c.y);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(controls[i]->calls, (i == c.target ? Calls{"down", "up"} : Calls{})) << i;
    for (RecordingControl* r : controls) r->calls.clear();
  }
}

TEST_F(EventsTest, MouseOverAndOutFollowTheMouseWhenTrackingIsOn) {
  ui.EnableMouseOver(true);
  ui.OnMouseMove(20, 20, {});
  ui.OnMouseMove(25, 20, {});
  // The hover index is the control's attach index: 1 for the left control and 2 for the right.
  EXPECT_EQ(ui.GetMouseOverIdx(), 1);
  EXPECT_TRUE(left->GetMouseIsOver());
  ui.OnMouseMove(70, 20, {});
  EXPECT_EQ(ui.GetMouseOverIdx(), 2);
  EXPECT_FALSE(left->GetMouseIsOver());
  ui.OnMouseOut();
  EXPECT_EQ(ui.GetMouseOverIdx(), -1);
  // Each move over the same control repeats the over call. The out call comes once, when the hover
  // moves away.
  EXPECT_EQ(left->calls, (Calls{"over", "over", "out"}));
  EXPECT_EQ(right->calls, (Calls{"over", "out"}));

  // While a control holds the mouse it stays the hovered one; the release
  // over another control moves the hover there.
  ui.OnMouseMove(20, 20, {});
  ui.OnMouseDown(20, 20, {.L = true});
  ui.OnMouseDrag(70, 20, 50, 0, {.L = true});
  // During the capture the hover stays on index 1, even over the right control.
  EXPECT_EQ(ui.GetMouseOverIdx(), 1);
  ui.OnMouseUp(70, 20, {});
  EXPECT_EQ(ui.GetMouseOverIdx(), 2);
  EXPECT_EQ(left->calls.back(), "out");
}

TEST_F(EventsTest, WithoutTrackingOnlyTheHoveredIndexFollows) {
  ui.OnMouseMove(20, 20, {});
  EXPECT_EQ(ui.GetMouseOverIdx(), 1);
  // Without tracking, no over or out calls are made, yet the index is still updated.
  EXPECT_TRUE(left->calls.empty());
}

TEST_F(EventsTest, TheWheelComesOneEventPerNotch) {
  ui.OnMouseWheel(20, 20, {}, 3);
  ui.OnMouseWheel(20, 20, {}, -1);
  ui.OnMouseWheel(20, 20, {}, 0);
  // A delta of 3 arrives as three events and -1 as one. A delta of 0 sends none.
  EXPECT_EQ(left->calls, (Calls{"wheel+", "wheel+", "wheel+", "wheel-"}));
}

TEST_F(EventsTest, ADoubleClickActsAsASecondClickByDefault) {
  ui.OnMouseDown(20, 20, {.L = true});
  ui.OnMouseUp(20, 20, {});
  ui.OnMouseDblClick(20, 20, {.L = true});
  ui.OnMouseUp(20, 20, {});
  // The double click reaches the control as an ordinary second down.
  EXPECT_EQ(left->calls, (Calls{"down", "up", "down", "up"}));
}

TEST_F(EventsTest, KeysGoToTheControlUnderTheMouseThenToTheKeyHandler) {
  std::vector<std::pair<std::string, bool>> handled;
  ui.SetKeyHandlerFunc([&](const IKeyPress& key, bool isUp) {
    handled.emplace_back(key.utf8, isUp);
    // The handler consumes only key-down events of 'q'. Key ups and other keys are returned as
    // unhandled.
    return !isUp && key.utf8[0] == 'q';
  });
  EXPECT_TRUE(ui.OnKeyDown(20, 20, IKeyPress("q")));
  EXPECT_FALSE(ui.OnKeyUp(20, 20, IKeyPress("q")));
  EXPECT_FALSE(ui.OnKeyDown(20, 20, IKeyPress("x")));
  // The control under the mouse sees each key down first. Since it returns false, the key passes
  // on to the handler. The key up is not recorded on the control.
  EXPECT_EQ(left->calls, (Calls{"key q", "key x"}));

  left->takesKeys = true;
  // Once the control takes the key, the handler never sees "w", as the handled list shows.
  EXPECT_TRUE(ui.OnKeyDown(20, 20, IKeyPress("w")));
  EXPECT_EQ(handled,
            (std::vector<std::pair<std::string, bool>>{{"q", false}, {"q", true}, {"x", false}}));
}

// A knob hides the cursor for its drag; it comes back where the drag began.
TEST_F(EventsTest, TheCursorHidesDuringAKnobDragAndReturnsWhereItWas) {
  auto* knob = Attach(new IKnobControlBase({120, 10, 160, 50}, kFreq));
  ui.OnMouseDown(140, 30, {.L = true});
  EXPECT_TRUE(ui.CursorHidden());
  ui.OnMouseDrag(140, 10, 0, -20, {.L = true});
  ui.OnMouseUp(140, 10, {});
  EXPECT_FALSE(ui.CursorHidden());
  EXPECT_EQ(ui.CursorRestoreCount(), 1);
  // The cursor returns to the press point (140, 30), not to the release point.
  EXPECT_EQ(ui.CursorRestoredX(), 140.0f);
  EXPECT_EQ(ui.CursorRestoredY(), 30.0f);
  EXPECT_GT(knob->GetValue(), 0.0);

  // Releasing the capture shows a hidden cursor too.
  ui.OnMouseDown(140, 30, {.L = true});
  ui.ReleaseMouseCapture();
  EXPECT_FALSE(ui.CursorHidden());
  EXPECT_EQ(ui.GetCapturedControl(), nullptr);
  // Releasing the capture counts as a second restore of the cursor.
  EXPECT_EQ(ui.CursorRestoreCount(), 2);
}

} // namespace
