// Redrawing only what is dirty, and at most at the editor's frame rate.

#include "GraphicsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace graphics_test;

// Each case runs at the draw scales 0.5, 1, 1.5 and 2, which are passed to GraphicsTest as its
// scale.
class RedrawTest : public ::testing::TestWithParam<float>, public GraphicsTest {
protected:
  RedrawTest() : GraphicsTest(GetParam()) {}
};

TEST_P(RedrawTest, OnlyDirtyControlsAndWhatOverlapsThemAreDrawn) {
  auto* background =
      Attach(new RecordingControl({0, 0, 200, 100}, kNoParameter, {255, 20, 20, 20}));
  auto* a = Attach(new RecordingControl({10, 10, 40, 40}, kNoParameter, kRed));
  auto* b = Attach(new RecordingControl({100, 10, 130, 40}, kNoParameter, kBlue));
  // The first draw paints every control once and leaves the editor clean.
  ui.Draw();
  EXPECT_EQ(background->draws, 1);
  EXPECT_EQ(a->draws, 1);
  EXPECT_EQ(b->draws, 1);
  EXPECT_FALSE(ui.IsDirty());

  // Nothing dirty, nothing drawn.
  ui.Draw();
  EXPECT_EQ(background->draws, 1);

  // One dirty control: it and the background below it, not the other one.
  a->colour = kGreen;
  // SetDirty(false) marks a for redraw without running an action; the background under a is drawn
  // again and b is not, yet b's blue stays on the surface.
  a->SetDirty(false);
  EXPECT_TRUE(ui.IsDirty());
  ui.Draw();
  EXPECT_EQ(background->draws, 2);
  EXPECT_EQ(a->draws, 2);
  EXPECT_EQ(b->draws, 1);
  const float s = GetParam();
  // Points are given in editor units and multiplied by the scale to get pixels.
  EXPECT_EQ(Pixel(static_cast<int>(20 * s), static_cast<int>(20 * s)), kGreen);
  EXPECT_EQ(Pixel(static_cast<int>(110 * s), static_cast<int>(20 * s)), kBlue);
}

TEST_P(RedrawTest, ARedrawOfDirtyRegionsEqualsAFullRedraw) {
  Attach(new RecordingControl({0, 0, 200, 100}, kNoParameter, {255, 20, 20, 20}));
  // Fractional edges keep the dirty rectangles off pixel boundaries at every scale, and the third
  // control overlaps a, so the partial redraw must keep the drawing order.
  auto* a = Attach(new RecordingControl({10.3f, 10.6f, 40.2f, 40.7f}, kNoParameter, kRed));
  Attach(new RecordingControl({35, 30, 60, 60}, kNoParameter, {128, 0, 0, 255}));
  ui.Draw();
  a->colour = kYellow;
  a->SetRECT({12.5f, 14.25f, 44.75f, 39.5f}); // moved: where it was is drawn again too
  ui.Draw();

  // A second editor draws the final layout once from scratch; every pixel must match.
  GraphicsTest full(GetParam());
  full.Attach(new RecordingControl({0, 0, 200, 100}, kNoParameter, {255, 20, 20, 20}));
  full.Attach(new RecordingControl({12.5f, 14.25f, 44.75f, 39.5f}, kNoParameter, kYellow));
  full.Attach(new RecordingControl({35, 30, 60, 60}, kNoParameter, {128, 0, 0, 255}));
  full.ui.Draw();
  for (int y = 0; y < ui.PixelHeight(); ++y)
    for (int x = 0; x < ui.PixelWidth(); ++x)
      ASSERT_EQ(Pixel(x, y), full.Pixel(x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Scales, RedrawTest, ::testing::Values(0.5f, 1.0f, 1.5f, 2.0f));

// 60 frames per second gives about 16.7 per frame: 10 after the first frame is too soon, while 17
// is past it.
TEST(RedrawTiming, TheTimerDrawsAtMostAtTheFrameRate) {
  GraphicsTest t; // 60 frames per second
  auto* c = t.Attach(new RecordingControl({0, 0, 10, 10}));
  EXPECT_TRUE(t.ui.OnTimer(0.0));
  EXPECT_EQ(c->draws, 1);
  c->SetDirty(false);
  EXPECT_FALSE(t.ui.OnTimer(10.0)); // too soon
  EXPECT_EQ(c->draws, 1);
  EXPECT_TRUE(t.ui.OnTimer(17.0));
  EXPECT_EQ(c->draws, 2);
  // Nothing dirty: no frame, however long it has been.
  EXPECT_FALSE(t.ui.OnTimer(100.0));
}

TEST(RedrawTiming, AResizeRedrawsEverythingAtTheNewSize) {
  GraphicsTest t;
  auto* c = t.Attach(new RecordingControl({0, 0, 200, 100}, kNoParameter, kRed));
  t.ui.Draw();
  // Width stays 200 in editor units while the surface grows to 400 pixels; the resize dirties
  // everything, so the next draw is c's second.
  t.ui.Resize(200, 100, 2.0f);
  EXPECT_EQ(t.ui.PixelWidth(), 400);
  EXPECT_EQ(t.ui.GetDrawingSurface().PixelWidth(), 400);
  t.ui.Draw();
  EXPECT_EQ(c->draws, 2);
  EXPECT_EQ(t.Pixel(399, 199), kRed);
}

} // namespace
