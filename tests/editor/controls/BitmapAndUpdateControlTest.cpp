// The background picture, deaf to the mouse, and the update icon, which
// sends its action code when clicked and ignores values pushed into it.

#include "editor/controls/IBBitmapControlMT.h"
#include "editor/controls/IBUpdateControlMT.h"
#include "support/ControlsEditor.h"

#include <gtest/gtest.h>

namespace {

class BitmapAndUpdateControlTest : public ::testing::Test, public ControlsEditor {
protected:
  // The icon over the background, or alone over black (to compare its frames).
  void Build(int clickAction, float scale = 1.0f, bool withBackground = true) {
    Open(
        [=, this](IGraphics& ui) {
          if (withBackground)
            background = Attach(new IBBitmapControlMT(0, 0, ui.LoadBitmap("background.png", 1)));
          icon = Attach(new IBUpdateControlMT(65, 95, ui.LoadBitmap("iconupdateavailable.png", 2),
                                              clickAction));
        },
        scale);
  }
  IBBitmapControlMT* background = nullptr;
  IBUpdateControlMT* icon = nullptr;
};

TEST_F(BitmapAndUpdateControlTest, TheBackgroundDrawsItsPictureAndTakesNoInput) {
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    Build(-1, static_cast<float>(scale));
    EXPECT_EQ(background->GetRECT(), IRect(0, 0, 548, 520));
    UI().Draw();
    EXPECT_LT(StoredFrame("background.png", 1, 1).MeanDifference(*this, 0, 0, scale), 1.0);
  }
  Click(300, 300);
  DoubleClick(300, 300, {.L = true, .S = true, .C = true, .A = true});
  Drag(300, 300, 40, -40);
  Wheel(300, 300, 3);
  EXPECT_EQ(background->GetValue(), 0.0);
  EXPECT_TRUE(plugin.handled.empty());
  EXPECT_TRUE(plugin.hostTold.empty());
}

TEST_F(BitmapAndUpdateControlTest, TheUpdateIconShowsHoverAndSendsItsActionWhateverItsValue) {
  Build(ActionCheckForUpdate, 2.0f, false);
  EXPECT_EQ(icon->GetRECT(), IRect(65, 95, 89, 119));
  EXPECT_EQ(icon->GetTooltip(), "Click to check for updates");
  // The idle handler pushes whether an update is known; the icon ignores it.
  icon->SetValueFromDelegate(1.0);
  EXPECT_EQ(icon->GetValue(), 0.0);

  const StoredFrame rest("iconupdateavailable.png", 2, 1);
  const StoredFrame hover("iconupdateavailable.png", 2, 2);
  UI().Draw();
  EXPECT_LT(rest.MeanDifference(*this, 130, 190, 2), 1.0);
  EXPECT_GT(hover.MeanDifference(*this, 130, 190, 2), 5.0);
  Move(77, 107);
  UI().Draw();
  EXPECT_TRUE(icon->IsHovered());
  EXPECT_LT(hover.MeanDifference(*this, 130, 190, 2), 1.0);

  Click(77, 107);
  EXPECT_EQ(plugin.handled, std::vector<int>{ActionCheckForUpdate});
  EXPECT_TRUE(plugin.updateCheckPending);
  // A double click sends once, for its first press; a drag for its press;
  // the wheel nothing.
  for (const auto& gesture : std::vector<std::function<void()>>{[&] { DoubleClick(77, 107); },
                                                                [&] { Drag(77, 107, 5, 5); }}) {
    plugin.handled.clear();
    gesture();
    EXPECT_EQ(plugin.handled, std::vector<int>{ActionCheckForUpdate});
  }
  plugin.handled.clear();
  Wheel(77, 107, 2);
  EXPECT_TRUE(plugin.handled.empty());
  EXPECT_TRUE(plugin.hostTold.empty());

  Move(300, 300);
  UI().Draw();
  EXPECT_FALSE(icon->IsHovered());
  EXPECT_LT(rest.MeanDifference(*this, 130, 190, 2), 1.0);
}

TEST_F(BitmapAndUpdateControlTest, AnUpdateIconWithoutActionSendsNothing) {
  Build(-1);
  Click(77, 107);
  EXPECT_TRUE(plugin.handled.empty());
}

} // namespace
