// The popup buttons: the menu of their parameter's display texts, the wheel
// when enabled, and what they draw.

#include "editor/controls/IBPopupMenuMT.h"
#include "framework/graphics/IPopupMenu.h"
#include "framework/graphics/IPopupMenuControl.h"
#include "support/ControlsEditor.h"

#include <gtest/gtest.h>

namespace {

// Each test calls Build first; mode and route stay null until then, and a later Build in the same
// test replaces both with the controls of the new editor.
class PopupMenuButtonTest : public ::testing::Test, public ControlsEditor {
protected:
  // The processing mode button at its place, and the first route button with
  // the given settings.
  void Build(bool wheelEnabled = false, bool hidden = false, bool hoverFrames = false,
             float scale = 1.0f) {
    // Open runs the lambda to lay out the controls at the given scale; the flags are captured by
    // copy and this is captured so the members can be set inside it.
    Open(
        [=, this](IGraphics& ui) {
          // The mode button keeps its three trailing flags false, so it never takes the wheel, is
          // never hidden and draws no hover frames, whatever Build receives; its bitmap has six
          // frames.
          mode = Attach(new IBPopupMenuMT(47, 377, kParamProcessingMode,
                                          ui.LoadBitmap("chmode.png", 6), false, nullptr, false,
                                          false));
          // Only the route button takes Build's flags, in the argument places that stay false for
          // the mode button; its bitmap has five frames.
          route =
              Attach(new IBPopupMenuMT(57, 325, kParamRouteFirst, ui.LoadBitmap("chbutton.png", 5),
                                       wheelEnabled, nullptr, hidden, hoverFrames));
        },
        scale);
  }
  IPopupMenuControl& Menu() { return *UI().GetPopupMenuControl(); }

  IBPopupMenuMT* mode = nullptr;
  IBPopupMenuMT* route = nullptr;
};

TEST_F(PopupMenuButtonTest, AClickOpensTheDisplayTextsAndSetsTheChosenOne) {
  Build();
  // Plain 2 selects the third text, which is why only item 2 is expected checked below.
  HostSets(kParamProcessingMode, 2.0);
  Click(100, 390);
  ASSERT_TRUE(Menu().IsOpen());
  const IPopupMenu& menu = *Menu().GetOpenMenu(0);
  const char* texts[] = {"Stereo", "Left", "Right", "Mid/Sum", "Side/Diff", "MultiChannel"};
  ASSERT_EQ(menu.NItems(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(menu.GetItem(i)->GetText(), texts[i]);
    EXPECT_EQ(menu.GetItem(i)->GetChecked(), i == 2);
  }
  const IRect item = Menu().GetItemRect(0, 5);
  Click(item.MW(), item.MH());
  EXPECT_FALSE(Menu().IsOpen());
  // Choosing the sixth item sets plain 5; on the 0 to 5 range that normalizes to 5 / 5 = 1.0,
  // which is what the host is told and what the control holds.
  EXPECT_EQ(Value(kParamProcessingMode), 5.0);
  EXPECT_EQ(plugin.settings.processingMode, 5);
  EXPECT_EQ(ToldHost(kParamProcessingMode), std::vector<double>{1.0});
  EXPECT_EQ(mode->GetValue(), 1.0);

  // A click outside closes the menu and changes nothing.
  Click(100, 390);
  ASSERT_TRUE(Menu().IsOpen());
  Click(540, 10);
  EXPECT_FALSE(Menu().IsOpen());
  EXPECT_EQ(Value(kParamProcessingMode), 5.0);
  EXPECT_EQ(ToldHost(kParamProcessingMode).size(), 1u);
}

TEST_F(PopupMenuButtonTest, TheWheelStepsThroughTheEntriesOnlyWhenEnabled) {
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    Build(enabled);
    const struct {
      double start;
      int notches;
      double plain;
    } cases[] = {{0, 1, 0}, {0, -1, 1}, {1, -2, 3}, {4, -1, 4}, {3, 1, 2}, {2, 3, 0}};
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.start << " " << c.notches);
      HostSets(kParamRouteFirst, c.start);
      Wheel(80, 330, c.notches);
      // With the wheel disabled every case leaves the start value.
      EXPECT_EQ(Value(kParamRouteFirst), enabled ? c.plain : c.start);
    }
  }
}

TEST_F(PopupMenuButtonTest, HiddenDrawsNothingButOpensItsMenuAndHoverFramesFollowTheMouse) {
  Build(false, true, false, 2.0f);
  HostSets(kParamRouteFirst, 2.0);
  UI().Draw();
  // At scale 2 the button starts at (114, 650); this nearby pixel still holds {255, 0, 0, 0}, so
  // the hidden button drew nothing there.
  EXPECT_EQ(Pixel(160, 664), (IColor{255, 0, 0, 0}));
  Click(80, 330);
  EXPECT_TRUE(Menu().IsOpen());

  // Hover frames: frame 2 under the mouse, frame 1 elsewhere, whatever the value.
  Build(false, false, true, 2.0f);
  HostSets(kParamRouteFirst, 4.0);
  UI().Draw();
  // StoredFrame counts frames from 1; a mean difference under 1.0 at the button's scaled corner
  // means that frame is what was drawn.
  EXPECT_LT(StoredFrame("chbutton.png", 5, 1).MeanDifference(*this, 114, 650, 2), 1.0);
  Move(80, 330);
  UI().Draw();
  EXPECT_TRUE(route->IsHovered());
  EXPECT_LT(StoredFrame("chbutton.png", 5, 2).MeanDifference(*this, 114, 650, 2), 1.0);
  Move(300, 300);
  UI().Draw();
  EXPECT_LT(StoredFrame("chbutton.png", 5, 1).MeanDifference(*this, 114, 650, 2), 1.0);

  // Otherwise the frame of the value, at a quarter while disabled.
  Build(false, false, false, 2.0f);
  HostSets(kParamRouteFirst, 3.0);
  UI().Draw();
  const StoredFrame fourth("chbutton.png", 5, 4);
  EXPECT_LT(fourth.MeanDifference(*this, 114, 650, 2), 1.0);
  route->SetDisabled(true);
  UI().Draw();
  // The extra 0.25 compares with the frame at a quarter strength; the disabled button also ignores
  // the click below.
  EXPECT_LT(fourth.MeanDifference(*this, 114, 650, 2, 0.25), 1.0);
  Click(80, 330);
  EXPECT_FALSE(Menu().IsOpen());
}

} // namespace
