// The plug-in menu: its items, check marks and submenus as the editor builds
// it, what each choice does (actions, parameter changes the host is told of,
// addresses opened), and the items that its settings leave out.

#include "editor/LayoutEditor.h"
#include "editor/controls/IBInfoMenuMT.h"
#include "framework/PlatformFiles.h"
#include "framework/graphics/ImageDrawingSurface.h"
#include "support/PluginWithEditor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The address of a local file or folder as the platform's opener takes it:
// "file://" before a Linux path (which begins with "/"), "file:///" before a
// Windows drive path ("C:\...").
std::string FileAddress(const std::string& absolutePath) {
  return (absolutePath.front() == '/' ? "file://" : "file:///") + absolutePath;
}

// An absolute folder path of the platform, of the given length.
std::string AbsoluteFolder(size_t length) {
#if defined(_WIN32)
  return "C:\\" + std::string(length - 3, 'a');
#else
  return "/" + std::string(length - 1, 'a');
#endif
}

using Item = IPopupMenu::Item;

// An item as the test reads it: its text, and whether it is checked, a
// separator or carries a submenu.
std::vector<std::string> Describe(const IPopupMenu& menu) {
  std::vector<std::string> out;
  for (int i = 0; i < menu.NItems(); ++i) {
    const Item& item = *menu.GetItem(i);
    if (item.IsSeparator()) {
      out.push_back("--");
      continue;
    }
    std::string text = item.GetChecked() ? "[x] " + item.GetText() : item.GetText();
    if (item.GetSubmenu() != nullptr) text += " >";
    out.push_back(text);
  }
  return out;
}

int Find(const IPopupMenu& menu, const std::string& text) {
  for (int i = 0; i < menu.NItems(); ++i)
    if (menu.GetItem(i)->GetText() == text) return i;
  return -1;
}

class PluginMenuTest : public ::testing::Test, public PluginWithEditor {
protected:
  PluginMenuTest() {
    plugin.SetLayoutFunc([this](IGraphics* ui) { LayoutEditor(&plugin, ui); });
    OpenEditor();
    UI().SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    menuButton = dynamic_cast<IBInfoMenuMT*>(UI().GetControlWithTag(1));
  }

  IPopupMenuControl& Popup() { return *UI().GetPopupMenuControl(); }
  const IPopupMenu& Menu() { return menuButton->GetMenu(); }
  void ClickButton() {
    const IRect r = menuButton->GetRECT();
    UI().OnMouseMove(r.MW(), r.MH(), {});
    UI().OnMouseDown(r.MW(), r.MH(), {.L = true});
    UI().OnMouseUp(r.MW(), r.MH(), {.L = true});
  }
  void ClickAt(const IRect& r) {
    UI().OnMouseMove(r.MW(), r.MH(), {});
    UI().OnMouseDown(r.MW(), r.MH(), {.L = true});
    UI().OnMouseUp(r.MW(), r.MH(), {.L = true});
  }
  // Opens the menu and clicks the item of the main menu with this text.
  void Choose(const std::string& text) {
    ClickButton();
    const int item = Find(Menu(), text);
    ASSERT_GE(item, 0) << text;
    ClickAt(Popup().GetItemRect(0, item));
  }
  // Opens the menu, opens the submenu of an item and clicks one of its items.
  void ChooseInSubmenu(const std::string& text, int subItem) {
    ClickButton();
    const int item = Find(Menu(), text);
    ASSERT_GE(item, 0) << text;
    const IRect r = Popup().GetItemRect(0, item);
    UI().OnMouseMove(r.MW(), r.MH(), {});
    ASSERT_EQ(Popup().NOpenMenus(), 2);
    ClickAt(Popup().GetItemRect(1, subItem));
  }
  // The sum of every colour channel over a rectangle of the picture.
  long Brightness(const IRect& r) {
    auto& image = static_cast<ImageDrawingSurface&>(UI().GetDrawingSurface());
    long sum = 0;
    for (int y = static_cast<int>(r.T); y < static_cast<int>(r.B); ++y)
      for (int x = static_cast<int>(r.L); x < static_cast<int>(r.R); ++x) {
        const IColor c = image.PixelAt(x, y);
        sum += c.R + c.G + c.B;
      }
    return sum;
  }
  void ResetRecords() {
    plugin.handlerCalls = 0;
    plugin.hostTold.clear();
    opened.clear();
  }

  IBInfoMenuMT* menuButton = nullptr;
  std::vector<std::string> opened;
};

TEST_F(PluginMenuTest, TheProductMenuListsItsItemsInOrder) {
  ASSERT_NE(menuButton, nullptr);
  ClickButton();
  ASSERT_EQ(Popup().GetState(), 1);
  EXPECT_EQ(Popup().GetOpenMenu(0), &Menu());
  EXPECT_EQ(Describe(Menu()), (std::vector<std::string>{">> Plugin menu <<",
                                                        "--",
                                                        "About ...",
                                                        "--",
                                                        "Open manual ...",
                                                        "Changelog ...",
                                                        "Check for update ...",
                                                        "--",
                                                        "Open data folder ...",
                                                        "--",
                                                        "[x] Tooltips",
                                                        "--",
                                                        "Reset GUI scale",
                                                        "Set min GUI scale",
                                                        "--",
                                                        "Enable Keyboard Control >",
                                                        "--",
                                                        "Fixed GUI Scale >",
                                                        "--",
                                                        "Save to default"}));
  const IPopupMenu& keyboard =
      *Menu().GetItem(Find(Menu(), "Enable Keyboard Control"))->GetSubmenu();
  EXPECT_EQ(Describe(keyboard), (std::vector<std::string>{"[x] Off", "On"}));
  const IPopupMenu& scale = *Menu().GetItem(Find(Menu(), "Fixed GUI Scale"))->GetSubmenu();
  EXPECT_EQ(Describe(scale), (std::vector<std::string>{"50%", "75%", "100%", "125%", "150%", "175%",
                                                       "200%", "225%", "250%", "275%", "300%"}));
  // Every item carries the tag -1.
  for (int i = 0; i < Menu().NItems(); ++i) EXPECT_EQ(Menu().GetItem(i)->GetTag(), -1);
}

TEST_F(PluginMenuTest, CheckMarksFollowTheValuesAtTheMomentOfTheClick) {
  ClickButton();
  Popup().Cancel();
  // Changed by the host between two clicks.
  Change(kParamTooltips, 0.0, kPresetRecall);
  Change(kParamKeyboardControl, 1.0, kPresetRecall);
  ClickButton();
  EXPECT_EQ(Menu().GetItem(Find(Menu(), "Tooltips"))->GetChecked(), false);
  const IPopupMenu& keyboard =
      *Menu().GetItem(Find(Menu(), "Enable Keyboard Control"))->GetSubmenu();
  EXPECT_EQ(Describe(keyboard), (std::vector<std::string>{"Off", "[x] On"}));
  // Repeated builds do not grow the menu.
  const int items = Menu().NItems();
  Popup().Cancel();
  ClickButton();
  EXPECT_EQ(Menu().NItems(), items);
}

TEST_F(PluginMenuTest, ClosingWithoutAChoiceRedrawsTheButtonAndDoesNothingElse) {
  ClickButton();
  ResetRecords();
  menuButton->ClearDirty();
  UI().OnMouseDown(500.0f, 500.0f, {.L = true}); // outside the menu
  EXPECT_EQ(Popup().GetState(), 0);
  EXPECT_TRUE(menuButton->IsDirty());
  EXPECT_EQ(plugin.handlerCalls, 0);
  EXPECT_TRUE(plugin.hostTold.empty());
  EXPECT_TRUE(opened.empty());
}

TEST_F(PluginMenuTest, ActionItemsSendTheirCodes) {
  const struct {
    const char* item;
    int code;
  } cases[] = {{"About ...", ActionAbout},
               {"Check for update ...", ActionCheckForUpdate},
               {"Reset GUI scale", ActionResetScale},
               {"Set min GUI scale", ActionMinScale},
               {"Save to default", ActionSaveDefaultPreset}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    ResetRecords();
    // The handler sees the code with the source "UI"; nothing reaches the host
    // but the scale parameter that the scale actions set.
    Choose(c.item);
    EXPECT_EQ(plugin.handlerCalls, 1);
    for (const auto& [param, value] : plugin.hostTold) EXPECT_EQ(param, kParamGuiScale);
  }
  EXPECT_TRUE(plugin.aboutPending);
  EXPECT_TRUE(plugin.updateCheckPending);
  EXPECT_EQ(plugin.guiScale, 0.5); // the last scale action: "Set min GUI scale"
  EXPECT_TRUE(std::filesystem::exists(plugin.presetFolder + "/default.mtp"));
}

TEST_F(PluginMenuTest, TheTitleDoesNothing) {
  ResetRecords();
  Choose(">> Plugin menu <<");
  EXPECT_EQ(Popup().GetState(), 0);
  EXPECT_EQ(plugin.handlerCalls, 0);
  EXPECT_TRUE(opened.empty());
}

TEST_F(PluginMenuTest, AddressItemsOpenTheManualTheChangelogAndTheDataFolder) {
  ResetRecords();
  Choose("Open manual ...");
  Choose("Changelog ...");
  Choose("Open data folder ...");
  const std::string manual = plugin.settingsFolder + kPathSeparator + "VANTOnogpu manual.pdf";
  EXPECT_EQ(opened,
            (std::vector<std::string>{FileAddress(manual),
                                      "https://www.marlowtone.example/products/VANTO#Changelog",
                                      FileAddress(plugin.settingsFolder)}));
  ASSERT_TRUE(std::filesystem::path(plugin.settingsFolder).is_absolute());
  EXPECT_EQ(plugin.handlerCalls, 0);
}

TEST_F(PluginMenuTest, TooltipsTogglesItsParameterAndTellsTheHost) {
  for (double expected : {0.0, 1.0}) {
    ResetRecords();
    Choose("Tooltips");
    EXPECT_EQ(Value(kParamTooltips), expected);
    EXPECT_EQ(plugin.tooltipsOn, static_cast<int32_t>(expected));
    EXPECT_EQ(UI().TooltipsEnabled(), expected == 1.0);
    EXPECT_EQ(plugin.hostTold, (std::vector<std::pair<int, double>>{{kParamTooltips, expected}}));
    EXPECT_EQ(plugin.handlerCalls, 1);
  }
}

TEST_F(PluginMenuTest, AParameterSubmenuSendsOnlyANewValue) {
  ResetRecords();
  ChooseInSubmenu("Enable Keyboard Control", 1); // "On"
  EXPECT_EQ(Value(kParamKeyboardControl), 1.0);
  EXPECT_EQ(plugin.hostTold, (std::vector<std::pair<int, double>>{{kParamKeyboardControl, 1.0}}));
  EXPECT_EQ(plugin.handlerCalls, 1);

  // The checked value again: no host message and no handler call.
  ResetRecords();
  ChooseInSubmenu("Enable Keyboard Control", 1);
  EXPECT_TRUE(plugin.hostTold.empty());
  EXPECT_EQ(plugin.handlerCalls, 0);
}

TEST_F(PluginMenuTest, TheFixedScaleSubmenuAlwaysSendsItsAction) {
  ResetRecords();
  ChooseInSubmenu("Fixed GUI Scale", 6); // "200%"
  EXPECT_EQ(plugin.extraParams[0]->Value(), 6.0);
  EXPECT_EQ(plugin.guiScale, 2.0);
  EXPECT_TRUE(plugin.resizePending);
  EXPECT_EQ(plugin.handlerCalls, 1);

  // The same choice again still sends the action: the scale comes back after
  // it was changed some other way.
  plugin.OnParamChange(ActionResetScale, kUI, -1);
  ResetRecords();
  ChooseInSubmenu("Fixed GUI Scale", 6);
  EXPECT_EQ(plugin.handlerCalls, 1);
  EXPECT_EQ(plugin.guiScale, 2.0);
  // The extra parameter is the editor's own: the host hears only of "GUI Scale".
  for (const auto& [param, value] : plugin.hostTold) EXPECT_EQ(param, kParamGuiScale);
}

TEST_F(PluginMenuTest, TheButtonShowsItsSecondFrameWhileTheMouseIsOverIt) {
  const IRect r = menuButton->GetRECT();
  UI().Draw();
  const long resting = Brightness(r);
  UI().OnMouseMove(r.MW(), r.MH(), {});
  UI().Draw();
  EXPECT_NE(Brightness(r), resting);
  UI().OnMouseMove(r.L - 20.0f, r.MH(), {});
  UI().Draw();
  EXPECT_EQ(Brightness(r), resting);
}

// The menu is too tall to open below its button and opens over it, with
// "Changelog ..." under the pointer: a double click opens the menu and picks
// nothing, and the button is not lit behind the open menu. A double click on
// the update icon asks for the page once.
TEST_F(PluginMenuTest, ADoubleClickOnTheButtonOpensTheMenuAndPicksNothing) {
  const IRect r = menuButton->GetRECT();
  const float x = r.MW(), y = r.MH();
  UI().OnMouseMove(x, y, {});
  ResetRecords();
  UI().OnMouseDown(x, y, {.L = true});
  UI().OnMouseUp(x, y, {.L = true});
  ASSERT_EQ(Popup().GetState(), 1);
  ASSERT_TRUE(Popup().GetItemRect(0, Find(Menu(), "Changelog ...")).Contains(x, y));
  UI().OnMouseDblClick(x, y, {.L = true});
  UI().OnMouseUp(x, y, {.L = true});
  EXPECT_EQ(Popup().GetState(), 1);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(plugin.handlerCalls, 0);
  EXPECT_TRUE(plugin.hostTold.empty());
  EXPECT_FALSE(menuButton->GetMouseIsOver());
  // Escape closes it; the pointer is still on the button, which lights at once.
  UI().OnKeyDown(x, y, IKeyPress(KeyCode::Escape));
  EXPECT_EQ(Popup().GetState(), 0);
  EXPECT_TRUE(menuButton->GetMouseIsOver());
  EXPECT_TRUE(opened.empty());

  IControl& update = *UI().GetControl(6);
  const float ux = update.GetRECT().MW(), uy = update.GetRECT().MH();
  UI().OnMouseDown(ux, uy, {.L = true});
  UI().OnMouseUp(ux, uy, {.L = true});
  UI().OnMouseDblClick(ux, uy, {.L = true});
  UI().OnMouseUp(ux, uy, {.L = true});
  EXPECT_EQ(plugin.handlerCalls, 1);
}

// The menu class on its own, with settings this product does not use.
class PluginMenuSettingsTest : public ::testing::Test, public PluginWithEditor {
protected:
  PluginMenuSettingsTest() { OpenEditor(); }

  IBInfoMenuMT& Build(int aboutAction, int updateCheckAction, std::string dataFolder,
                      int autoUpdateParam, int scaleMenuParam, int resetSizeAction,
                      std::vector<int> paramMenus, std::vector<int> actionCodes,
                      std::vector<std::string> actionNames, std::vector<IParam*> extra) {
    auto* control = new IBInfoMenuMT(
        &plugin, 10, 10, UI().LoadBitmap("pluginmenu.png", 2), aboutAction, updateCheckAction,
        dataFolder, "https://example.invalid/changes", -1, autoUpdateParam, scaleMenuParam,
        resetSizeAction, -1, -1, paramMenus, actionCodes, actionNames, extra, 50);
    UI().AttachControl(control);
    UI().SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    return *control;
  }
  // Builds the menu and chooses position k of a menu as the popup would.
  void Choose(IBInfoMenuMT& control, IPopupMenu& menu, int k) {
    menu.SetChosenItemIdx(k);
    plugin.handlerCalls = 0;
    plugin.hostTold.clear();
    control.OnPluginMenuSelection(&menu, 0);
  }

  std::vector<std::string> opened;
};

TEST_F(PluginMenuSettingsTest, LeftOutItemsAndEmptyGroupsDoNotAppear) {
  IBInfoMenuMT& control = Build(-5, -1, "", -1, -1, -1, {}, {}, {}, {});
  control.BuildPluginMenu();
  EXPECT_EQ(
      Describe(control.GetMenu()),
      (std::vector<std::string>{">> Plugin menu <<", "--", "About ...", "--", "Open manual ...",
                                "Changelog ...", "--", "Open data folder ..."}));
  // About below 0 sends nothing; without a data folder the two file items do
  // nothing; the changelog still opens.
  for (int k : {2, 4, 5, 7}) Choose(control, control.GetMenu(), k);
  EXPECT_EQ(plugin.handlerCalls, 0);
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.invalid/changes"});
}

TEST_F(PluginMenuSettingsTest, AnAddressLongerThan4096CharactersIsNotOpened) {
  // The file address of a folder of this length is 4096 characters long: the
  // longest address opened. One more character would be cut to a different
  // folder, so nothing is opened rather than that; the manual's address is
  // longer still.
  const std::string fits = AbsoluteFolder(4096 - FileAddress(AbsoluteFolder(10)).size() + 10);
  ASSERT_EQ(FileAddress(fits).size(), 4096u);
  const std::string tooLong = fits + "b";
  for (const std::string& folder : {fits, tooLong}) {
    SCOPED_TRACE(folder.size());
    opened.clear();
    IBInfoMenuMT& control = Build(-1, -1, folder, -1, -1, -1, {}, {}, {}, {});
    control.BuildPluginMenu();
    Choose(control, control.GetMenu(), 4); // "Open manual ..."
    Choose(control, control.GetMenu(), 7); // "Open data folder ..."
    if (folder == fits)
      EXPECT_EQ(opened, std::vector<std::string>{FileAddress(fits)});
    else
      EXPECT_TRUE(opened.empty());
  }
}

TEST_F(PluginMenuSettingsTest, OptionalItemsAppearAndAct) {
  IBInfoMenuMT& control =
      Build(ActionAbout, -1, "/data", kParamOnlineUpdateCheck, kParamFilterSlope, 40,
            {kParamMonitorPlacement}, {ActionResetScale, ActionMinScale}, {"Reset", "Min"}, {});
  Change(kParamOnlineUpdateCheck, 1.0);
  Change(kParamFilterSlope, 1.0);
  control.BuildPluginMenu();
  const IPopupMenu& menu = control.GetMenu();
  EXPECT_EQ(Describe(menu),
            (std::vector<std::string>{
                ">> Plugin menu <<", "--", "About ...", "--", "Open manual ...", "Changelog ...",
                "[x] Check for updates automatically", "--", "Open data folder ...", "--",
                "Filter Slope >", "--", "Reset GUI size", "--", "Monitor Placement >", "--",
                "Reset", "Min"}));
  IPopupMenu* slopes = menu.GetItem(10)->GetSubmenu();
  EXPECT_EQ(Describe(*slopes), (std::vector<std::string>{"24 dB/Oct", "[x] 48 dB/Oct"}));

  // The automatic check toggles off (the value was 1), then on again.
  Choose(control, control.GetMenu(), 6);
  EXPECT_EQ(Value(kParamOnlineUpdateCheck), 0.0);
  EXPECT_EQ(plugin.hostTold.size(), 1u);
  // The scale submenu sets its parameter to the chosen position.
  Choose(control, *slopes, 0);
  EXPECT_EQ(Value(kParamFilterSlope), 0.0);
  EXPECT_EQ(plugin.handlerCalls, 1);
  // "Reset GUI size" sends its code; the action items theirs.
  Choose(control, control.GetMenu(), 12);
  EXPECT_EQ(plugin.handlerCalls, 1);
  Choose(control, control.GetMenu(), 17);
  EXPECT_EQ(plugin.guiScale, 0.5);
  Choose(control, control.GetMenu(), 16);
  EXPECT_EQ(plugin.guiScale, 1.0);
  // A submenu of an earlier build is no longer the menu's: it does nothing.
  control.BuildPluginMenu();
  IPopupMenu stale;
  Choose(control, stale, 0);
  EXPECT_EQ(plugin.handlerCalls, 0);
}

TEST_F(PluginMenuSettingsTest, SetParamFromMenuComparesTruncatedOrExactly) {
  IBInfoMenuMT& control = Build(-1, -1, "", -1, -1, -1, {}, {}, {}, {});
  Change(kParamGuiScale, 1.5);
  Change(kParamDimDb, -18.0);
  const struct {
    int param;
    bool integerForm;
    double value;
    bool sent;
  } cases[] = {{kParamGuiScale, true, 1, false},    // 1.5 truncates to 1
               {kParamGuiScale, false, 1.5, false}, // the same value exactly
               {kParamDimDb, false, -18.0, false},
               {kParamDimDb, false, -18.5, true},
               {kParamGuiScale, true, 2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.param << " " << c.value);
    plugin.handlerCalls = 0;
    plugin.hostTold.clear();
    if (c.integerForm)
      control.SetParamFromMenu(c.param, static_cast<int>(c.value));
    else
      control.SetParamFromMenu(c.param, c.value);
    EXPECT_EQ(plugin.handlerCalls, c.sent ? 1 : 0);
    EXPECT_EQ(plugin.hostTold.size(), c.sent ? 1u : 0u);
    if (c.sent) {
      EXPECT_EQ(Value(c.param), c.value);
      EXPECT_EQ(ControlOf(c.param)->GetValue(), Normalized(c.param, c.value));
    }
  }
}

} // namespace
