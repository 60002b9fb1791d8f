// The editor's popup menu: choosing with the mouse and the keyboard,
// submenus, closing without a choice, and staying inside the editor.

#include "GraphicsTestSupport.h"
#include "framework/graphics/IPopupMenu.h"
#include "framework/graphics/IPopupMenuControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace graphics_test;
using Item = IPopupMenu::Item;

class PopupMenuTest : public ::testing::Test, public GraphicsTest {
protected:
  PopupMenuTest() : GraphicsTest(1.0f) {
    // A taller editor, so that the whole menu fits.
    ui.Resize(400, 300, 1.0f);
    owner = Attach(new RecordingControl({10, 10, 40, 30}));
    below = Attach(new RecordingControl({0, 100, 400, 300}));
    menu.AddItem(">> Title <<", Item::kTitle); // 0
    menu.AddSeparator();                       // 1
    menu.AddItem("First", Item::kNoFlags, 11); // 2
    menu.AddItem("Greyed", Item::kDisabled);   // 3
    sub = new IPopupMenu();
    sub->AddItem("Off");
    sub->AddItem("On", Item::kChecked);
    menu.AddItem("Sub", sub);             // 4
    menu.AddItem("Last", Item::kChecked); // 5
  }

  IPopupMenuControl& Popup() { return *ui.GetPopupMenuControl(); }
  void Open() { ui.CreatePopupMenu(*owner, menu, owner->GetRECT()); }
  void ClickItem(int level, int item) {
    const IRect r = Popup().GetItemRect(level, item);
    ui.OnMouseMove(r.MW(), r.MH(), {});
    Click(r.MW(), r.MH());
  }
  void Key(KeyCode code) { ui.OnKeyDown(0, 0, IKeyPress(code)); }

  RecordingControl* owner = nullptr;
  RecordingControl* below = nullptr;
  IPopupMenu menu;
  IPopupMenu* sub = nullptr;
};

TEST_F(PopupMenuTest, AClickOnAnItemChoosesIt) {
  Open();
  EXPECT_EQ(Popup().GetState(), 1);
  // Below the anchor.
  EXPECT_EQ(Popup().GetMenuRect(0).T, owner->GetRECT().B);
  ClickItem(0, 2);
  EXPECT_EQ(Popup().GetState(), 0);
  ASSERT_EQ(owner->chosenMenus, (std::vector<IPopupMenu*>{&menu}));
  EXPECT_EQ(menu.GetChosenItemIdx(), 2);
  EXPECT_EQ(menu.GetChosenItem()->GetTag(), 11);
  EXPECT_TRUE(below->calls.empty() || below->calls.back() == "attached");
}

TEST_F(PopupMenuTest, TitlesSeparatorsDisabledItemsAndSubmenuItemsAreNotChosen) {
  Open();
  for (int item : {0, 1, 3, 4}) {
    ClickItem(0, item);
    EXPECT_EQ(Popup().GetState(), 1) << item;
  }
  EXPECT_TRUE(owner->chosenMenus.empty());
}

TEST_F(PopupMenuTest, ASubmenuOpensOnHoverAndItsChoiceNamesTheSubmenu) {
  Open();
  const IRect subItem = Popup().GetItemRect(0, 4);
  ui.OnMouseMove(subItem.MW(), subItem.MH(), {});
  ASSERT_EQ(Popup().NOpenMenus(), 2);
  EXPECT_EQ(Popup().GetOpenMenu(1), sub);
  EXPECT_GE(Popup().GetMenuRect(1).L, Popup().GetMenuRect(0).R - 2.0f);
  // Moving to another item of the main menu closes it again.
  const IRect first = Popup().GetItemRect(0, 2);
  ui.OnMouseMove(first.MW(), first.MH(), {});
  EXPECT_EQ(Popup().NOpenMenus(), 1);

  ui.OnMouseMove(subItem.MW(), subItem.MH(), {});
  ClickItem(1, 0);
  EXPECT_EQ(owner->chosenMenus, (std::vector<IPopupMenu*>{sub}));
  EXPECT_EQ(sub->GetChosenItemIdx(), 0);
}

TEST_F(PopupMenuTest, AClickOutsideClosesWithNoChoiceAndGoesNoFurther) {
  Open();
  Click(300, 200);
  EXPECT_EQ(Popup().GetState(), 0);
  EXPECT_EQ(owner->chosenMenus, (std::vector<IPopupMenu*>{nullptr}));
  EXPECT_EQ(below->calls.back(), "attached");
}

TEST_F(PopupMenuTest, TheKeyboardMovesOverChoosableItemsAndChooses) {
  Open();
  Key(KeyCode::Down);
  EXPECT_EQ(Popup().GetHighlightedItem(0), 2); // past the title and the separator
  Key(KeyCode::Down);
  EXPECT_EQ(Popup().GetHighlightedItem(0), 4); // past the disabled item
  Key(KeyCode::Enter);                         // opens the submenu
  ASSERT_EQ(Popup().NOpenMenus(), 2);
  EXPECT_EQ(Popup().GetHighlightedItem(1), 0);
  Key(KeyCode::Escape); // back to the main menu
  EXPECT_EQ(Popup().NOpenMenus(), 1);
  Key(KeyCode::Down);
  Key(KeyCode::Down); // wraps round to the first choosable item
  EXPECT_EQ(Popup().GetHighlightedItem(0), 2);
  Key(KeyCode::Up);
  EXPECT_EQ(Popup().GetHighlightedItem(0), 5);
  Key(KeyCode::Enter);
  EXPECT_EQ(owner->chosenMenus, (std::vector<IPopupMenu*>{&menu}));
  EXPECT_EQ(menu.GetChosenItemIdx(), 5);

  Open();
  Key(KeyCode::Escape);
  EXPECT_EQ(Popup().GetState(), 0);
  EXPECT_EQ(owner->chosenMenus.back(), nullptr);
}

TEST_F(PopupMenuTest, MenusStayInsideTheEditor) {
  auto* corner = Attach(new RecordingControl({370, 280, 400, 300}));
  ui.CreatePopupMenu(*corner, menu, corner->GetRECT());
  const IRect r = Popup().GetMenuRect(0);
  EXPECT_GE(r.L, 0.0f);
  EXPECT_LE(r.R, 400.0f);
  EXPECT_LE(r.B, corner->GetRECT().T); // above the anchor: no room below
  const IRect subItem = Popup().GetItemRect(0, 4);
  ui.OnMouseMove(subItem.MW(), subItem.MH(), {});
  const IRect s = Popup().GetMenuRect(1);
  EXPECT_LE(s.R, r.L + 2.0f); // flipped to the left of the menu
  EXPECT_GE(s.L, 0.0f);
}

TEST_F(PopupMenuTest, TheMenuIsDrawnOverTheControlsAndRemovedWhenClosed) {
  ui.Draw();
  const IColor before = Pixel(20, 40);
  Open();
  ui.Draw();
  EXPECT_NE(Pixel(20, 40), before);
  Key(KeyCode::Escape);
  ui.Draw();
  EXPECT_EQ(Pixel(20, 40), before);
}

// Opens the fixture's menu on a press, as the editor's menu buttons do.
class MenuButton : public RecordingControl {
public:
  MenuButton(const IRect& r, IPopupMenu& m) : RecordingControl(r), menu(m) {}
  void OnMouseDown(float x, float y, const MouseModifiers& mod) override {
    RecordingControl::OnMouseDown(x, y, mod);
    GetUI()->CreatePopupMenu(*this, menu, GetRECT());
  }
  IPopupMenu& menu;
};

// A menu too tall for the room below and above its button opens over it, so
// that "First" lies under the pointer that opened it: only a press and a
// release made while the menu is open pick an item.
TEST_F(PopupMenuTest, OnlyAPressAndReleaseWhileTheMenuIsOpenPickAnItem) {
  ui.Resize(400, 150, 1.0f);
  auto* button = Attach(new MenuButton({10, 45, 60, 62}, menu));
  const float x = button->GetRECT().MW(), y = button->GetRECT().MH();
  const MouseModifiers left{.L = true};
  struct Case {
    const char* what;
    std::function<void()> act;
    int openAfter;
  };
  const Case cases[] = {
      {"the release of the opening press", [&] { ui.OnMouseUp(x, y, left); }, 1},
      {"a double click",
       [&] {
         ui.OnMouseUp(x, y, left);
         ui.OnMouseDblClick(x, y, left);
         ui.OnMouseUp(x, y, left);
       },
       1},
      {"a double click's second press outside the menu",
       [&] {
         ui.OnMouseUp(x, y, left);
         ui.OnMouseDblClick(300, 100, left);
         ui.OnMouseUp(300, 100, left);
       },
       0},
  };
  for (const Case& c : cases) {
    button->chosenMenus.clear();
    ui.OnMouseDown(x, y, left);
    ASSERT_EQ(Popup().GetState(), 1) << c.what;
    ASSERT_TRUE(Popup().GetItemRect(0, 2).Contains(x, y)) << "First is under the pointer";
    c.act();
    EXPECT_EQ(Popup().GetState(), c.openAfter) << c.what;
    // Nothing chosen: closed without a choice, or still open.
    EXPECT_TRUE(button->chosenMenus.empty() ||
                button->chosenMenus == std::vector<IPopupMenu*>{nullptr})
        << c.what;
    if (Popup().GetState() == 0) continue;
    // A click made while it is open picks the item.
    Click(x, y);
    EXPECT_EQ(button->chosenMenus, (std::vector<IPopupMenu*>{&menu})) << c.what;
    EXPECT_EQ(menu.GetChosenItemIdx(), 2) << c.what;
  }
}

// A menu or message box over the editor leaves no control lit behind it;
// when it closes, the control under the pointer is lit again at once.
TEST_F(PopupMenuTest, NoControlIsHoveredBehindAMenuOrMessageBox) {
  ui.EnableMouseOver(true);
  ui.Resize(400, 150, 1.0f);
  auto* button = Attach(new MenuButton({10, 45, 60, 62}, menu));
  const float x = button->GetRECT().MW(), y = button->GetRECT().MH();
  struct Case {
    const char* what;
    std::function<void()> open;
    std::function<void()> close;
  };
  const Case cases[] = {
      {"menu closed by Escape", [&] { Click(x, y); }, [&] { Key(KeyCode::Escape); }},
      {"menu closed by a choice", [&] { Click(x, y); }, [&] { Click(x, y); }},
      {"message box", [&] { ui.ShowMessageBox("text", "About", 0); }, [&] { Key(KeyCode::Enter); }},
  };
  for (const Case& c : cases) {
    ui.OnMouseMove(x, y, {});
    ASSERT_TRUE(button->GetMouseIsOver()) << c.what;
    const size_t before = button->calls.size();
    c.open();
    EXPECT_FALSE(button->GetMouseIsOver()) << c.what;
    EXPECT_EQ(ui.GetMouseOverIdx(), -1) << c.what;
    EXPECT_NE(std::find(button->calls.begin() + static_cast<std::ptrdiff_t>(before),
                        button->calls.end(), "out"),
              button->calls.end())
        << c.what;
    // Moving over it while covered lights nothing either.
    ui.OnMouseMove(x + 1, y, {});
    EXPECT_FALSE(button->GetMouseIsOver()) << c.what;
    c.close();
    EXPECT_TRUE(button->GetMouseIsOver()) << c.what;
    EXPECT_EQ(ui.GetMouseOverIdx(), ui.GetControlIdx(button)) << c.what;
  }
  // Closed with the pointer gone from the editor: nothing is lit.
  Click(x, y);
  ui.OnMouseOut();
  Key(KeyCode::Escape);
  EXPECT_FALSE(button->GetMouseIsOver());
  EXPECT_EQ(ui.GetMouseOverIdx(), -1);
}

} // namespace
