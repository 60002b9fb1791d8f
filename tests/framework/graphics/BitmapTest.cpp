// Film strips: finding the 2x artwork from a file name, frame count and
// orientation, the frame that shows a value, and drawing frames at any scale
// with a blend.

#include "GraphicsTestSupport.h"
#include "framework/graphics/IBitmapBase.h"
#include "framework/graphics/ResourceLibrary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace graphics_test;

// Each case expects the whole name upper-cased with @2X put before the extension. A name already
// carrying @2X keeps a single one. A name with no extension gets @2X at its end, and so does
// "dir.v2/file", because a dot in a directory part does not count as an extension.
// ResourceNameOfFile, used for fonts, only upper-cases.
TEST(BitmapResourceName, TheFileNameInCapitalsWith2XBeforeTheExtension) {
  const struct {
    const char* file;
    const char* resource;
  } cases[] = {{"bypass.png", "BYPASS@2X.PNG"},
               {"L.png", "L@2X.PNG"},
               {"knob_xover1.png", "KNOB_XOVER1@2X.PNG"},
               {"BYPASS@2X.PNG", "BYPASS@2X.PNG"},
               {"noext", "NOEXT@2X"},
               {"dir.v2/file", "DIR.V2/FILE@2X"}};
  for (const auto& c : cases) EXPECT_EQ(BitmapResourceName(c.file), c.resource) << c.file;
  EXPECT_EQ(ResourceNameOfFile("verdanab.ttf"), "VERDANAB.TTF");
}

// Each font must be found in the embedded library with more than 100000 bytes. An unknown name
// gives an empty result rather than failing.
TEST(EmbeddedResources, TheFontsAreCompiledIn) {
  for (const char* name : {"VERDANA.TTF", "VERDANAB.TTF", "ROBOTO-REGULAR.TTF"})
    EXPECT_GT(ResourceLibrary::Embedded().Find(name).size(), 100000u) << name;
  EXPECT_TRUE(ResourceLibrary::Embedded().Find("NO-SUCH.PNG").empty());
}

class BitmapTest : public ::testing::Test, public GraphicsTest {};

TEST_F(BitmapTest, LoadingGivesTheDesignSizeAndSharesTheArtwork) {
  // The strip artwork is four 20 x 10 frames stacked, so 20 x 40 stored pixels. Halving gives the
  // 10 x 20 design size, and dividing the height by the 4 frames gives 10 x 5 per frame.
  const IBitmap strip = ui.LoadBitmap("strip.png", 4);
  ASSERT_TRUE(strip.IsValid());
  EXPECT_EQ(strip.W(), 10); // stored at twice the design size
  EXPECT_EQ(strip.H(), 20);
  EXPECT_EQ(strip.FW(), 10);
  EXPECT_EQ(strip.FH(), 5);
  EXPECT_EQ(strip.N(), 4);
  EXPECT_EQ(strip.GetResourceName(), "STRIP@2X.PNG");
  // Loading by the resource name itself must give the very image already loaded, so both bitmaps
  // share one copy of the artwork.
  EXPECT_EQ(ui.LoadBitmap("STRIP@2X.PNG", 4).GetImage(), strip.GetImage());

  // The row artwork is 80 x 10 stored pixels, or 40 x 5 in design units. Split side by side into 4
  // frames, it gives the same 10 x 5 frame as the strip.
  const IBitmap row = ui.LoadBitmap("row.png", 4, true);
  EXPECT_EQ(row.FW(), 10);
  EXPECT_EQ(row.FH(), 5);
  EXPECT_TRUE(row.GetFramesAreHorizontal());

  // An absent resource and bytes that cannot be decoded as an image both have to yield an invalid
  // bitmap, not a failure.
  EXPECT_FALSE(ui.LoadBitmap("missing.png", 2).IsValid());
  resources.Add("BROKEN@2X.PNG", {1, 2, 3});
  EXPECT_FALSE(ui.LoadBitmap("broken.png", 2).IsValid());
}

TEST_F(BitmapTest, TheFrameOfAValue) {
  IBitmapBase four(ui.LoadBitmap("strip.png", 4));
  const struct {
    double value;
    int frame;
  } cases[] = {{0.0, 1}, {0.16, 1}, {0.17, 2}, {1.0 / 3.0, 2}, {0.5, 3}, {0.84, 4}, {1.0, 4}};
  for (const auto& c : cases) EXPECT_EQ(four.FrameForValue(c.value), c.frame) << c.value;
  IBitmapBase one(ui.LoadBitmap("strip.png", 1));
  EXPECT_EQ(one.FrameForValue(1.0), 1);
  // FrameBounds places a 10 x 5 frame with its top-left at (3, 4), so the far corner is (13, 9).
  EXPECT_EQ(IBitmapBase::FrameBounds(3, 4, four.GetBitmap()), IRect(3, 4, 13, 9));
}

// Draws one frame of a bitmap centred in its rectangle, over black.
class FrameControl : public IControl {
public:
  FrameControl(const IRect& bounds, const IBitmap& bitmap) : IControl(bounds), bitmap(bitmap) {}
  void Draw(IGraphics& g) override { g.DrawBitmap(bitmap, GetRECT(), frame, &blend); }
  IBitmap bitmap;
  // The frame number is 1-based, matching FrameForValue.
  int frame = 1;
  IBlend blend;
};

// Every frame, both orientations, at every scale the editor offers: the frame
// fills its rectangle in its colour, and nothing of its neighbours shows.
class BitmapScaleTest : public ::testing::TestWithParam<float>, public GraphicsTest {
protected:
  BitmapScaleTest() : GraphicsTest(GetParam()) {}
};

TEST_P(BitmapScaleTest, EachFrameIsDrawnCleanly) {
  const float s = GetParam();
  const IColor colours[] = {kRed, kGreen, kBlue, kYellow};
  // A frame is 10 x 5 units, drawn centred in 15..35 x 25..40: at (20, 30).
  const int l = static_cast<int>(20 * s), t = static_cast<int>(30 * s);
  const int r = static_cast<int>(30 * s), b = static_cast<int>(std::floor(35 * s));
  for (bool horizontal : {false, true}) {
    auto* c = Attach(new FrameControl(
        {15, 25, 35, 40}, ui.LoadBitmap(horizontal ? "row.png" : "strip.png", 4, horizontal)));
    for (int frame = 1; frame <= 4; ++frame) {
      SCOPED_TRACE(testing::Message() << "horizontal " << horizontal << " frame " << frame);
      c->frame = frame;
      // The control is marked for redraw, so that ui.Draw paints the newly chosen frame.
      c->SetDirty(false);
      ui.Draw();
      for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) ASSERT_EQ(Pixel(x, y), colours[frame - 1]) << x << "," << y;
      EXPECT_EQ(Pixel(l - 1, t), kColorBlack);
      EXPECT_EQ(Pixel(r, t), kColorBlack);
      EXPECT_EQ(Pixel(l, t - 1), kColorBlack);
      // The check looks at b + 1 rather than b. At scale 0.5 the frame ends at 17.5, so pixel row
      // 17 is half covered and blended.
      EXPECT_EQ(Pixel(l, b + 1), kColorBlack);
    }
    // The controls are cleared so that the horizontal pass draws its control alone.
    ui.RemoveAllControls();
  }
}

TEST_P(BitmapScaleTest, TheBlendWeighsTheFrame) {
  auto* c = Attach(new FrameControl({20, 30, 30, 35}, ui.LoadBitmap("strip.png", 4)));
  c->blend.weight = 0.25f;
  ui.Draw();
  const IColor p = Pixel(static_cast<int>(25 * GetParam()), static_cast<int>(32 * GetParam()));
  // Drawing red at weight 0.25 over black gives 255 * 0.25 = 63.75, which is expected within 1 of
  // 64.
  EXPECT_NEAR(p.R, 64, 1);
  EXPECT_EQ(p.G, 0);
}

// At 2.0 the 2x artwork is drawn one stored pixel per device pixel. The other scales make it
// shrink or grow.
INSTANTIATE_TEST_SUITE_P(Scales, BitmapScaleTest, ::testing::Values(0.5f, 1.0f, 2.0f, 3.0f));

} // namespace
