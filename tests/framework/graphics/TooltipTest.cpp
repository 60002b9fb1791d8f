// Tooltips: shown inside the editor for the control under a resting mouse.

#include "GraphicsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace graphics_test;

class TooltipTest : public ::testing::Test, public GraphicsTest {
protected:
  // The editor is 300 by 200 at scale 1. A full-size background is filled with {255, 20, 20, 20};
  // over it sit one control with a tooltip and one without.
  TooltipTest() {
    ui.Resize(300, 200, 1.0f);
    Attach(new RecordingControl({0, 0, 300, 200}, kNoParameter, {255, 20, 20, 20}));
    withTip = Attach(new RecordingControl({10, 10, 60, 40}));
    withTip->SetTooltip("LF mute (key q)");
    Attach(new RecordingControl({100, 10, 150, 40}));
    // Gives the timer a starting time before any mouse move.
    ui.OnTimer(0.0);
  }
  RecordingControl* withTip = nullptr;
};

TEST_F(TooltipTest, ShowsAfterTheMouseRestsAndGoesWhenItMoves) {
  ui.OnMouseMove(20, 20, {});
  // 100 ms is short of the delay, so no tooltip yet.
  ui.OnTimer(100.0);
  EXPECT_FALSE(ui.TooltipShowing());
  ui.OnTimer(100.0 + IGraphics::kTooltipDelayMs);
  EXPECT_TRUE(ui.TooltipShowing());
  // Drawn below the pointer: pale yellow.
  EXPECT_EQ(Pixel(40, 45), IColor(255, 255, 255, 225));

  // Even a one-pixel move hides the tooltip.
  ui.OnMouseMove(21, 20, {});
  EXPECT_FALSE(ui.TooltipShowing());
  // After redrawing, the background shows again where the tooltip was.
  ui.Draw();
  EXPECT_EQ(Pixel(40, 45), IColor(255, 20, 20, 20));
}

TEST_F(TooltipTest, NoneWhenOffOverAControlWithoutOneOrAfterAClick) {
  ui.EnableTooltips(false);
  ui.OnMouseMove(20, 20, {});
  ui.OnTimer(2000.0);
  EXPECT_FALSE(ui.TooltipShowing());

  ui.EnableTooltips(true);
  // The control at (100..150, 10..40) has no tooltip, so two seconds of rest still show nothing.
  ui.OnMouseMove(120, 20, {});
  ui.OnTimer(4000.0);
  EXPECT_FALSE(ui.TooltipShowing());

  ui.OnMouseMove(20, 20, {});
  ui.OnTimer(5000.0);
  // A click after resting stops the tooltip from showing for a long while after.
  Click(20, 20);
  ui.OnTimer(9000.0);
  EXPECT_FALSE(ui.TooltipShowing());
}

TEST_F(TooltipTest, KeptInsideTheEditorNearItsEdges) {
  auto* corner = Attach(new RecordingControl({250, 170, 300, 200}));
  corner->SetTooltip("A long tooltip near the corner");
  // The pointer is 5 pixels from the right and bottom edges, leaving no room below or to the
  // right.
  ui.OnMouseMove(295, 195, {});
  ui.OnTimer(1000.0);
  ASSERT_TRUE(ui.TooltipShowing());
  // Pale yellow somewhere left of and above the pointer, inside the editor.
  bool found = false;
  for (int y = 150; y < 195 && !found; ++y)
    for (int x = 150; x < 300 && !found; ++x) found = Pixel(x, y).B == 225;
  EXPECT_TRUE(found);
}

} // namespace
