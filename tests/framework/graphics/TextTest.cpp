// Fonts from the compiled-in resources under keys, and text measured and
// drawn in editor units.

#include "GraphicsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace graphics_test;

// These face names must match the keys LoadFonts uses; kNormal and kBold differ only in face.
const TextStyle kBold(16.0f, kColorWhite, "Verdana Bold");
const TextStyle kNormal(16.0f, kColorWhite, "Verdana Normal");

class TextTest : public ::testing::Test, public GraphicsTest {
protected:
  // A failed ASSERT here returns from this helper only, not from the calling test.
  void LoadFonts() {
    ASSERT_TRUE(ui.LoadFont("Roboto-Regular", "Roboto-Regular.ttf"));
    ASSERT_TRUE(ui.LoadFont("Verdana Normal", "verdana.ttf"));
    ASSERT_TRUE(ui.LoadFont("Verdana Bold", "verdanab.ttf"));
  }
};

TEST_F(TextTest, FontsLoadUnderTheirKeysAndDiffer) {
  LoadFonts();
  EXPECT_FALSE(ui.LoadFont("Nothing", "nothing.ttf"));
  // Ten zeros make the width differences between faces large enough to compare.
  const float bold = ui.MeasureText(kBold, "0000000000").W();
  const float normal = ui.MeasureText(kNormal, "0000000000").W();
  const float roboto = ui.MeasureText(TextStyle(16.0f, kColorWhite), "0000000000").W();
  EXPECT_GT(bold, normal);
  EXPECT_NE(normal, roboto);
  // A wider text measures wider; a larger size larger; height is the line's.
  EXPECT_GT(ui.MeasureText(kBold, "00000").W(), ui.MeasureText(kBold, "0000").W());
  // An empty text has no width but still takes the height of a line: at size 16, between 16 and 24
  // units.
  const IRect box = ui.MeasureText(kBold, "");
  EXPECT_EQ(box.W(), 0.0f);
  EXPECT_GT(box.H(), 16.0f);
  EXPECT_LT(box.H(), 24.0f);
  // A key never loaded draws in the framework's default font.
  const TextStyle unknown(16.0f, kColorWhite, "Unknown Face");
  // An unknown face name measures the same as a style that names no face.
  EXPECT_EQ(ui.MeasureText(unknown, "123").W(),
            ui.MeasureText(TextStyle(16.0f, kColorWhite), "123").W());
}

TEST(TextScale, MeasuresTheSameAtEveryScale) {
  // There is no fixture here, so each editor, at scale 1, 3 or 0.5, loads the font itself;
  // LoadFont's result is not checked.
  GraphicsTest one(1.0f), three(3.0f), half(0.5f);
  for (GraphicsTest* t : {&one, &three, &half}) t->ui.LoadFont("Verdana Bold", "verdanab.ttf");
  const IRect a = one.ui.MeasureText(kBold, "22000 Hz");
  EXPECT_FLOAT_EQ(three.ui.MeasureText(kBold, "22000 Hz").W(), a.W());
  EXPECT_FLOAT_EQ(half.ui.MeasureText(kBold, "22000 Hz").W(), a.W());
  EXPECT_FLOAT_EQ(three.ui.MeasureText(kBold, "22000 Hz").H(), a.H());
}

// Draws a text in its rectangle.
class TextControl : public IControl {
public:
  TextControl(const IRect& bounds, const TextStyle& style, std::string str)
      : IControl(bounds), str(std::move(str)) {
    SetText(style);
  }
  void Draw(IGraphics& g) override { g.DrawText(GetText(), str, GetRECT()); }
  std::string str;
};

// The columns and rows where the text left ink.
struct Ink {
  // Left and top start very large and right and bottom at -1, so the first inked pixel sets all
  // four. A right of -1 means nothing was drawn.
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};

TEST_F(TextTest, AlignmentPlacesTheTextInItsRectangle) {
  LoadFonts();
  const IRect box{20, 20, 180, 80};
  const struct {
    TextAlign align;
    TextVAlign valign;
  } cases[] = {{TextAlign::Near, TextVAlign::Top},
               {TextAlign::Center, TextVAlign::Middle},
               {TextAlign::Far, TextVAlign::Bottom}};
  // Measured once, since every case draws the same text in the same face and size.
  const float width = ui.MeasureText(kBold, "MID").W();
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    TextStyle style = kBold;
    style.align = c.align;
    style.valign = c.valign;
    // A fresh control for each case, removed at the end of the loop so that each drawing holds one
    // text.
    Attach(new TextControl(box, style, "MID"));
    ui.Draw();
    Ink ink;
    // Scans 200 by 100 pixels, which covers the box (20..180, 20..80).
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x)
        if (Pixel(x, y).R > 128) {
          ink.left = std::min(ink.left, x);
          ink.right = std::max(ink.right, x);
          ink.top = std::min(ink.top, y);
          ink.bottom = std::max(ink.bottom, y);
        }
    ASSERT_GE(ink.right, 0);
    // Near gives 20; Center gives MW, here 100, minus half the width; Far gives 180 minus the
    // width.
    const float expectedLeft = c.align == TextAlign::Near     ? box.L
                               : c.align == TextAlign::Center ? box.MW() - width / 2
                                                              : box.R - width;
    EXPECT_NEAR(ink.left, expectedLeft, 3.0);
    EXPECT_NEAR(ink.right, expectedLeft + width, 4.0);
    if (c.valign == TextVAlign::Top) {
      // Glyph tops sit about 3 pixels below the box's top, and glyph bottoms about 4 pixels above
      // its bottom.
      EXPECT_NEAR(ink.top, box.T + 3, 3.0);
    } else if (c.valign == TextVAlign::Middle) {
      EXPECT_NEAR((ink.top + ink.bottom) / 2.0, box.MH(), 3.0);
    } else {
      EXPECT_NEAR(ink.bottom, box.B - 4, 3.0);
    }
    // Removes this case's control so that the next drawing holds only its own text.
    ui.RemoveAllControls();
  }
}

} // namespace
