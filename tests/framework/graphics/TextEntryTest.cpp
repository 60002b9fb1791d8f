// The editor's text entry: editing keys, the length limit and UTF-8 text.

#include "GraphicsTestSupport.h"
#include "framework/graphics/IPopupMenu.h"
#include "framework/graphics/IPopupMenuControl.h"
#include "framework/graphics/ITextEntryControl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace graphics_test;

// Records the confirmed texts.
class EntryOwner : public IControl {
public:
  using IControl::IControl;
  // Called when an entry over this control is confirmed; the cancel paths below expect it not to
  // be called. The int argument is ignored.
  void OnTextEntryCompletion(const char* text, int) override { confirmed.emplace_back(text); }
  // Every confirmed text, in order; it is never cleared within EditingKeys, so that test compares
  // back() after each case.
  std::vector<std::string> confirmed;
};

class TextEntryTest : public ::testing::Test, public GraphicsTest {
protected:
  // Sets the owner's length limit before CreateTextEntry, then opens the entry with the owner's
  // own rectangle.
  void Open(const std::string& text, int maxLength) {
    owner->SetTextEntryLength(maxLength);
    ui.CreateTextEntry(*owner, kDefaultTextStyle, {10, 10, 90, 30}, text);
  }
  // Keys go in at (0, 0); the position plays no part in how the entry takes keys.
  void Type(std::initializer_list<IKeyPress> keys) {
    for (const IKeyPress& k : keys) ui.OnKeyDown(0, 0, k);
  }
  // Dereferenced without a check, so it is valid only after an entry has been created.
  ITextEntryControl& Entry() { return *ui.GetTextEntryControl(); }

  // Has the entry's rectangle, so a click at (20, 20) is inside both and (150, 80) is outside
  // both.
  EntryOwner* owner = Attach(new EntryOwner({10, 10, 90, 30}));
  IPopupMenu menu;
};

TEST_F(TextEntryTest, EditingKeys) {
  using K = KeyCode;
  // maxLength defaults to 7, so only the four-character case sets a limit of its own.
  const struct {
    const char* initial;
    std::vector<IKeyPress> keys;
    const char* result;
    int maxLength = 7;
  } cases[] = {
      {"1500", {IKeyPress("7")}, "7"}, // the prefilled text is selected
      {"1500", {IKeyPress(K::End), IKeyPress("7")}, "15007"},
      {"1500", {IKeyPress(K::Home), IKeyPress("-")}, "-1500"},
      // Left ends the selection at the start, Right moves one character.
      {"1500", {IKeyPress(K::Left), IKeyPress(K::Right), IKeyPress(K::Backspace)}, "500"},
      {"1500", {IKeyPress(K::Right), IKeyPress(K::Backspace)}, "150"},
      {"1500", {IKeyPress(K::Home), IKeyPress(K::Delete), IKeyPress(K::Delete)}, "00"},
      {"1500", {IKeyPress(K::Backspace)}, ""},
      {"1500",
       {IKeyPress(K::End), IKeyPress(K::Left), IKeyPress(K::Left), IKeyPress(".")},
       "15.00"},
      {"12", {IKeyPress(K::End), IKeyPress("a", K::None, false, true)}, "12"}, // Ctrl types nothing
      {"12", {IKeyPress(K::End), IKeyPress("\t")}, "12"},
      {"1",
       {IKeyPress(K::End), IKeyPress("2"), IKeyPress("3"), IKeyPress("4"), IKeyPress("5")},
       "1234",
       4}, // at most four characters
      {"",
       {IKeyPress("\xc2\xb5"), IKeyPress("s"), IKeyPress(K::Backspace), IKeyPress(K::Backspace)},
       ""}, // a two-byte character goes in one step
      {"\xc2\xb5s",
       {IKeyPress(K::End), IKeyPress(K::Left), IKeyPress(K::Left), IKeyPress("x")},
       "x\xc2\xb5s"},
  };
  for (const auto& c : cases) {
    // The expected result labels each case, so the cases that end empty share the label "".
    SCOPED_TRACE(c.result);
    Open(c.initial, c.maxLength);
    for (const IKeyPress& k : c.keys) ui.OnKeyDown(0, 0, k);
    // Stops the loop if a key closed the entry early. For example, a Tab that confirmed would fail
    // here.
    ASSERT_TRUE(Entry().IsOpen());
    EXPECT_EQ(Entry().GetEntryText(), c.result);
    // Enter confirms and closes, so the owner's confirmed list grows by exactly the text checked
    // above.
    Type({IKeyPress(KeyCode::Enter)});
    EXPECT_FALSE(Entry().IsOpen());
    EXPECT_EQ(owner->confirmed.back(), c.result);
  }
}

TEST_F(TextEntryTest, EscapeAndClicksElsewhereCancelAndKeysGoNoFurther) {
  bool handlerCalled = false;
  // The handler sets the flag if any key reaches it. The flag stays false when the open entry
  // consumes both "q" and Escape.
  ui.SetKeyHandlerFunc([&](const IKeyPress&, bool) { return handlerCalled = true; });
  Open("5", 7);
  Type({IKeyPress("q"), IKeyPress(KeyCode::Escape)});
  EXPECT_FALSE(Entry().IsOpen());
  EXPECT_FALSE(handlerCalled);
  EXPECT_TRUE(owner->confirmed.empty());

  Open("5", 7);
  // A click inside the entry ends the full selection of the prefilled text but leaves the entry
  // open.
  ui.OnMouseDown(20, 20, {.L = true}); // inside: the entry stays open
  EXPECT_TRUE(Entry().IsOpen());
  EXPECT_FALSE(Entry().AllSelected());
  // Outside the entry, so the entry closes without a confirmation.
  ui.OnMouseDown(150, 80, {.L = true});
  EXPECT_FALSE(Entry().IsOpen());
  EXPECT_TRUE(owner->confirmed.empty());
}

TEST_F(TextEntryTest, TheEntryIsDrawnInTheStylesEntryColours) {
  TextStyle style = kDefaultTextStyle;
  style.entryBGColor = {255, 10, 200, 30};
  ui.CreateTextEntry(*owner, style, {10, 10, 90, 30}, "");
  ui.Draw();
  // (12, 12) is inside the entry's rectangle, which starts at (10, 10).
  EXPECT_EQ(Pixel(12, 12), style.entryBGColor);
  Type({IKeyPress(KeyCode::Escape)});
  ui.Draw();
  // Once closed, the point shows what lies under the entry in this editor, which is black.
  EXPECT_EQ(Pixel(12, 12), kColorBlack);
}

// Records what the editor asks of the window about the keyboard.
class KeyboardRecordingSurface : public ImageDrawingSurface {
public:
  using ImageDrawingSurface::ImageDrawingSurface;
  // Logs each hold (true) or release (false) the editor asks of the window.
  void HoldKeyboard(bool hold) override { holds.push_back(hold); }
  std::vector<bool> holds;
};

// The keyboard is held from the entry's opening to its closing, whichever
// way it closes, and never otherwise.
TEST_F(TextEntryTest, AnOpenEntryHoldsTheKeyboardUntilItCloses) {
  // The surface is created at the editor's pixel size and handed to ui, which owns it. The
  // reference is kept to read the log.
  auto owned = std::make_unique<KeyboardRecordingSurface>(ui.PixelWidth(), ui.PixelHeight());
  KeyboardRecordingSurface& surface = *owned;
  ui.SetDrawingSurface(std::move(owned));
  menu.AddItem("Item");
  Click(150, 80); // a click on no entry holds nothing
  EXPECT_TRUE(surface.holds.empty());
  const struct {
    const char* what;
    std::function<void()> close;
    // How many confirmations that way of closing produces: only Enter gives one.
    size_t confirmed;
  } cases[] = {
      {"Enter", [&] { Type({IKeyPress(KeyCode::Enter)}); }, 1},
      {"Escape", [&] { Type({IKeyPress(KeyCode::Escape)}); }, 0},
      {"a click elsewhere", [&] { Click(150, 80); }, 0},
      {"the keyboard taken by another window", [&] { ui.OnKeyboardLost(); }, 0},
      {"a menu opened over it",
       [&] {
         // Opening a popup menu over the open entry closes the entry.
         ui.CreatePopupMenu(*owner, menu, {0, 0, 10, 10});
       },
       0},
  };
  for (const auto& c : cases) {
    // Clearing per case lets each case expect exactly one hold and one release.
    surface.holds.clear();
    owner->confirmed.clear();
    Open("12", 6);
    EXPECT_TRUE(ui.KeyboardHeld()) << c.what;
    Type({IKeyPress("5")}); // keys typed meanwhile reach it
    c.close();
    EXPECT_FALSE(Entry().IsOpen()) << c.what;
    EXPECT_FALSE(ui.KeyboardHeld()) << c.what;
    EXPECT_EQ(surface.holds, (std::vector<bool>{true, false})) << c.what;
    EXPECT_EQ(owner->confirmed.size(), c.confirmed) << c.what;
    // The menu case leaves a popup open; Escape closes it so the next case starts without one.
    if (ui.GetPopupMenuControl() != nullptr && ui.GetPopupMenuControl()->IsOpen())
      Type({IKeyPress(KeyCode::Escape)});
  }
  ui.OnKeyboardLost(); // with no entry open: nothing to give back
  // After the last case the log ends in false, so this passes only if losing the keyboard with no
  // entry open adds no hold.
  EXPECT_TRUE(surface.holds.empty() || surface.holds.back() == false);
}

} // namespace
