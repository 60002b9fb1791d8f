// The editor's message box: shown over the controls, modal for them, closed
// by its OK button or a key, and never waiting for the user.

#include "GraphicsTestSupport.h"
#include "framework/graphics/IMessageBoxControl.h"
#include "framework/graphics/IPopupMenu.h"
#include "framework/graphics/IPopupMenuControl.h"

#include <gtest/gtest.h>

namespace {

using namespace graphics_test;

// Each case starts with a 548 by 520 editor at scale 1 and one recording control covering all of
// it, so any event the message box fails to take shows up in that control's calls.
class MessageBoxTest : public ::testing::Test, public GraphicsTest {
protected:
  MessageBoxTest() { ui.Resize(548, 520, 1.0f); }
  // The box gets the caption "About" and type 0; the callback appends each result, so the size of
  // results counts how many times the box has closed.
  void Show(const std::string& text = "line one\nline two\n") {
    ui.ShowMessageBox(text, "About", 0, [this](int r) { results.push_back(r); });
  }
  IRect OK() { return ui.GetMessageBoxControl()->GetButtonRect(); }

  RecordingControl* control = Attach(new RecordingControl({0, 0, 548, 520}));
  std::vector<int> results;
};

TEST_F(MessageBoxTest, ReturnsAtOnceAndTakesEveryEventUntilClosed) {
  bool keyHandled = false;
  // The key handler sets keyHandled, so a key that slipped past the box would show as true.
  ui.SetKeyHandlerFunc([&](const IKeyPress&, bool) { return keyHandled = true; });
  control->calls.clear();
  // Show returns before any answer: results stays empty below until OK is clicked.
  Show();
  EXPECT_TRUE(ui.MessageBoxShowing());
  EXPECT_EQ(ui.LastMessageText(), "line one\nline two\n");
  EXPECT_EQ(ui.LastMessageCaption(), "About");

  // Clicks, wheel, moves and keys all land inside the recording control; the box must swallow
  // every one, and report both key events as handled.
  Click(5, 5);
  ui.OnMouseWheel(5, 5, {}, 1);
  ui.OnMouseMove(6, 6, {});
  EXPECT_TRUE(ui.OnKeyDown(5, 5, IKeyPress("q")));
  EXPECT_TRUE(ui.OnKeyUp(5, 5, IKeyPress("q")));
  EXPECT_TRUE(control->calls.empty());
  EXPECT_FALSE(keyHandled);
  EXPECT_TRUE(results.empty());

  // A press on OK released elsewhere does not close it; a click on OK does.
  ui.OnMouseDown(OK().MW(), OK().MH(), {.L = true});
  // The press on OK's centre is released at (5, 5), outside the button.
  ui.OnMouseUp(5, 5, {});
  EXPECT_TRUE(ui.MessageBoxShowing());
  Click(OK().MW(), OK().MH());
  EXPECT_FALSE(ui.MessageBoxShowing());
  EXPECT_EQ(results, (std::vector<int>{IGraphics::kMessageBoxOK}));
  // Once the box is closed, clicks reach the control again, ending with its "up" call.
  Click(5, 5);
  EXPECT_EQ(control->calls.back(), "up");
}

TEST_F(MessageBoxTest, EnterEscapeAndSpaceClose) {
  for (const IKeyPress& key :
       {IKeyPress(KeyCode::Enter), IKeyPress(KeyCode::Escape), IKeyPress(" ")}) {
    Show();
    ui.OnKeyDown(0, 0, key);
    EXPECT_FALSE(ui.MessageBoxShowing());
  }
  EXPECT_EQ(results.size(), 3u);
}

// The press at (5, 5) captures the mouse and the menu is open before Show; the owner's single
// nullptr entry means the menu closed without a choice.
TEST_F(MessageBoxTest, ShowingReleasesTheMouseAndClosesAMenu) {
  ui.OnMouseDown(5, 5, {.L = true});
  IPopupMenu menu;
  menu.AddItem("item");
  ui.CreatePopupMenu(*control, menu, {10, 10, 20, 20});
  Show();
  EXPECT_EQ(ui.GetCapturedControl(), nullptr);
  EXPECT_EQ(ui.GetPopupMenuControl()->GetState(), 0);
  EXPECT_EQ(control->chosenMenus, (std::vector<IPopupMenu*>{nullptr}));
}

TEST_F(MessageBoxTest, ThePanelHoldsEveryLineInsideTheEditor) {
  std::string text;
  for (int i = 0; i < 17; ++i) text += "Line " + std::to_string(i) + " of an about text\n";
  text += std::string(300, 'x') + " a very long line that must be wrapped at a space\n";
  Show(text);
  const IRect panel = ui.GetMessageBoxControl()->GetPanelRect();
  EXPECT_GE(panel.L, 0.0f);
  EXPECT_GE(panel.T, 0.0f);
  EXPECT_LE(panel.R, 548.0f);
  EXPECT_LE(panel.B, 520.0f);
  EXPECT_TRUE(panel.Contains(OK().L, OK().T));
  ui.Draw();
  // The controls are shaded; the panel is light.
  EXPECT_LT(Pixel(2, 2).G, 60);
  EXPECT_GT(Pixel(static_cast<int>(panel.L) + 3, static_cast<int>(panel.B) - 3).G, 200);
}

} // namespace
