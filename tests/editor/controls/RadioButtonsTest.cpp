// The monitor mode buttons: four buttons with their own rectangles and
// bitmaps over one parameter, in toggle mode and without it.

#include "editor/controls/IBRadioButtonsControl4.h"
#include "support/ControlsEditor.h"

#include <gtest/gtest.h>

namespace {

// Left, top, right, bottom: a 2 by 2 grid of 52-unit buttons with one-unit gaps (231 to 232
// across, 423 to 424 down) inside the control's bounds {179, 371, 284, 476}.
const IRect kButtons[4] = {
    {179, 371, 231, 423}, {232, 371, 284, 423}, {179, 424, 231, 476}, {232, 424, 284, 476}};
// Frame 1 of each bitmap is unlit, frame 2 lit.
const char* const kFiles[4] = {"L.png", "R.png", "M.png", "S.png"};

class RadioButtonsTest : public ::testing::Test, public ControlsEditor {
protected:
  // The buttons at their places, bound to "Monitor Mode" (0 to 4).
  void Build(bool toggleMode, float scale = 1.0f) {
    Open(
        [this, toggleMode](IGraphics& ui) {
          IBitmap b[4];
          for (int i = 0; i < 4; ++i) b[i] = ui.LoadBitmap(kFiles[i], 2);
          // The overall bounds come first, then each button's rectangle with its bitmap in
          // kButtons order.
          radio = Attach(new IBRadioButtonsControl4(
              {179, 371, 284, 476}, kParamMonitorMode, kButtons[0], b[0], kButtons[1], b[1],
              kButtons[2], b[2], kButtons[3], b[3], toggleMode));
        },
        scale);
  }
  void ClickButton(int i, bool doubleClick = false) {
    const IRect& r = kButtons[i];
    if (doubleClick)
      DoubleClick(r.MW(), r.MH());
    else
      Click(r.MW(), r.MH());
  }
  IBRadioButtonsControl4* radio = nullptr;
};

// In toggle mode plain 0 lights no button and button i lights plain i + 1: from 1, a click on
// button 1 sends 2; from 2, the same click sends 0; a double click on unlit button 2 from 0 sends
// 3, then 0.
TEST_F(RadioButtonsTest, InToggleModeTheLitButtonsNumberIsTheValueAndAClickOnItTurnsItOff) {
  Build(true);
  const struct {
    double start;
    int button; // 0..3
    bool doubleClick;
    std::vector<double> told; // plain values
  } cases[] = {
      {1, 1, false, {2}},   {2, 1, false, {0}},   {0, 3, false, {4}},
      {3, 0, false, {1}},   {0, 2, true, {3, 0}}, // a double click on an unlit button lights it and
                                                  // turns it off
      {3, 2, true, {0, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.button);
    HostSets(kParamMonitorMode, c.start);
    // Cleared after HostSets so only the click's sends are compared.
    plugin.hostTold.clear();
    ClickButton(c.button, c.doubleClick);
    std::vector<double> expected;
    for (double plain : c.told) expected.push_back(Normalized(kParamMonitorMode, plain));
    EXPECT_EQ(ToldHost(kParamMonitorMode), expected);
    EXPECT_EQ(Value(kParamMonitorMode), c.told.back());
    EXPECT_EQ(plugin.settings.monitorMode, static_cast<int>(c.told.back()));
  }
  const MouseModifiers after = radio->GetMouseMods();
  // No left button or Shift may stay held in the control after the clicks.
  EXPECT_FALSE(after.L || after.S);
}

TEST_F(RadioButtonsTest, WithoutToggleModeTheValueIsTheButtonIndex) {
  Build(false);
  for (int i : {2, 2, 0, 3}) {
    ClickButton(i);
    EXPECT_EQ(Value(kParamMonitorMode), i);
  }
}

TEST_F(RadioButtonsTest, AClickBetweenTheButtonsChangesNothing) {
  Build(true);
  HostSets(kParamMonitorMode, 2.0);
  plugin.hostTold.clear();
  const float gaps[][2] = {
      {231.0f, 390.0f}, {231.9f, 450.0f}, {200.0f, 423.0f}, {260.0f, 423.5f}, {231.5f, 423.5f}};
  for (const auto& g : gaps) {
    SCOPED_TRACE(testing::Message() << g[0] << " " << g[1]);
    ASSERT_TRUE(radio->IsHit(g[0], g[1])); // inside the control's bounds
    Click(g[0], g[1]);
    DoubleClick(g[0], g[1]);
  }
  EXPECT_TRUE(plugin.hostTold.empty());
  EXPECT_EQ(Value(kParamMonitorMode), 2.0);
}

// Every button against the frame of its own bitmap: frame 2 for the lit one.
TEST_F(RadioButtonsTest, EachButtonDrawsItsLitOrUnlitFrameAndAValueOutOfRangeDrawsNone) {
  for (bool toggleMode : {true, false}) {
    SCOPED_TRACE(toggleMode);
    Build(toggleMode, 2.0f);
    for (int plain = 0; plain <= 4; ++plain) {
      SCOPED_TRACE(plain);
      HostSets(kParamMonitorMode, plain);
      UI().Draw();
      // Toggle mode lights button plain - 1, so plain 0 lights none; otherwise button plain is
      // lit, and plain 4 matches no button.
      const int lit = toggleMode ? plain - 1 : plain; // 4 is out of range without toggle mode
      const bool none = !toggleMode && plain == 4;
      for (int i = 0; i < 4; ++i) {
        const int left = static_cast<int>(kButtons[i].L * 2),
                  top = static_cast<int>(kButtons[i].T * 2);
        if (none) {
          // 52 pixels in is the centre of the 104-pixel button at scale 2; with nothing drawn it
          // holds {255, 0, 0, 0}.
          EXPECT_EQ(Pixel(left + 52, top + 52), (IColor{255, 0, 0, 0}));
          continue;
        }
        const StoredFrame shown(kFiles[i], 2, i == lit ? 2 : 1);
        const StoredFrame other(kFiles[i], 2, i == lit ? 1 : 2);
        EXPECT_LT(shown.MeanDifference(*this, left, top, 2), 1.0) << i;
        // The other frame must differ by more than 10, so the match above cannot pass with two
        // alike frames.
        EXPECT_GT(other.MeanDifference(*this, left, top, 2), 10.0) << i;
      }
    }
    plugin.CloseEditor();
  }
}

} // namespace
