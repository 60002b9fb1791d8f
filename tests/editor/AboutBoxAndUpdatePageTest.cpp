// The about box and the version-check page as the idle handler carries them
// out: only with the editor open, on the next tick, also after a re-open.

#include "core/UpdateCheckFlags.h"
#include "editor/AboutBox.h"
#include "editor/LayoutEditor.h"
#include "editor/UpdateCheckPage.h"
#include "framework/graphics/IMessageBoxControl.h"
#include "support/PluginWithEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const kVersionCheckPage =
    "https://www.marlowtone.example/productversioncheck?product=VANTO&version=2.7.7";

class AboutBoxAndUpdatePageTest : public ::testing::Test, public PluginWithEditor {
protected:
  AboutBoxAndUpdatePageTest() {
    plugin.SetLayoutFunc([this](IGraphics* ui) { LayoutEditor(&plugin, ui); });
    plugin.onlineUpdateCheck = 0;
  }
  void Open() {
    OpenEditor();
    UI().SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void Tick() { plugin.GetTimer().Fire(); }

  std::vector<std::string> opened;
};

TEST_F(AboutBoxAndUpdatePageTest, AboutShowsTheTextInTheEditorsMessageBoxOnTheNextTick) {
  Open();
  plugin.OnParamChange(ActionAbout, kUI, -1);
  EXPECT_FALSE(UI().MessageBoxShowing());
  Tick();
  ASSERT_TRUE(UI().MessageBoxShowing());
  EXPECT_EQ(UI().LastMessageCaption(), "About");
  EXPECT_EQ(UI().LastMessageText(), AboutText(plugin));
  EXPECT_FALSE(plugin.aboutPending);
  // The box never blocks: the next tick runs, and OK closes it.
  Tick();
  UI().GetMessageBoxControl()->Close();
  EXPECT_FALSE(UI().MessageBoxShowing());
}

TEST_F(AboutBoxAndUpdatePageTest, TheVersionCheckPageOpensOncePerRequest) {
  Open();
  updateAvailable = true;
  plugin.OnParamChange(ActionCheckForUpdate, kUI, -1);
  plugin.OnParamChange(ActionCheckForUpdate, kUI, -1); // still pending: no second request
  Tick();
  EXPECT_EQ(opened, std::vector<std::string>{kVersionCheckPage});
  // Opening the page tells nothing about updates.
  EXPECT_FALSE(updateAvailable);
  Tick();
  EXPECT_EQ(opened.size(), 1u);
  // A second choice after the first was handled opens it again.
  plugin.OnParamChange(ActionCheckForUpdate, kUI, -1);
  Tick();
  EXPECT_EQ(opened.size(), 2u);
}

TEST_F(AboutBoxAndUpdatePageTest, RequestsLeftWhenTheEditorClosesAreCarriedOutAfterItOpens) {
  Open();
  plugin.OnParamChange(ActionAbout, kUI, -1);
  plugin.OnParamChange(ActionCheckForUpdate, kUI, -1);
  plugin.OnParamChange(ActionResetScale, kUI, -1);
  UI().Resize(548, 520, 2.0f); // the window is at 2.0 when it closes
  CloseEditor();
  Tick();
  Tick();
  EXPECT_TRUE(plugin.aboutPending);
  EXPECT_TRUE(plugin.updateCheckPending);
  EXPECT_TRUE(plugin.resizePending);

  Open();
  // The editor comes back as it was, until the tick applies the request.
  EXPECT_EQ(UI().GetDrawScale(), 2.0f);
  Tick();
  EXPECT_TRUE(UI().MessageBoxShowing());
  EXPECT_EQ(opened, std::vector<std::string>{kVersionCheckPage});
  EXPECT_EQ(UI().GetDrawScale(), 1.0f);
  EXPECT_EQ(plugin.guiScale, 1.0);
  EXPECT_EQ(Value(kParamGuiScale), 1.0);
}

TEST_F(AboutBoxAndUpdatePageTest, WithoutAnOpenEditorNothingIsShownOrOpened) {
  EXPECT_FALSE(OpenUpdateCheckPage(plugin, "VANTOnogpu", "2.7.7", "https://x.invalid/%s/%s"));
  ShowAboutBox(plugin); // does nothing and does not crash
  Open();
  CloseEditor();
  EXPECT_FALSE(OpenUpdateCheckPage(plugin, "VANTOnogpu", "2.7.7", "https://x.invalid/%s/%s"));
  EXPECT_TRUE(opened.empty());
}

TEST_F(AboutBoxAndUpdatePageTest, TheProductWordDropsTheNameSuffixOnly) {
  Open();
  const struct {
    const char* name;
    const char* address;
  } cases[] = {{"VANTOnogpu", "https://x.invalid/VANTO/1.0"},
               {"OTHERnogpuX", "https://x.invalid/OTHERnogpuX/1.0"},
               {"nogpu", "https://x.invalid//1.0"},
               {"gpu", "https://x.invalid/gpu/1.0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    opened.clear();
    // The page's answer is never read: the result is false also when it opened.
    EXPECT_FALSE(OpenUpdateCheckPage(plugin, c.name, "1.0", "https://x.invalid/%s/%s"));
    EXPECT_EQ(opened, std::vector<std::string>{c.address});
  }
}

TEST_F(AboutBoxAndUpdatePageTest, OpeningThePageReleasesTheMouse) {
  Open();
  UI().OnMouseDown(46.0f, 107.0f, {.L = true}); // the menu button holds the mouse
  UI().GetPopupMenuControl()->Cancel();
  ASSERT_NE(UI().GetCapturedControl(), nullptr);
  OpenUpdateCheckPage(plugin, "VANTOnogpu", "2.7.7", "https://x.invalid/%s/%s");
  EXPECT_EQ(UI().GetCapturedControl(), nullptr);
}

} // namespace
