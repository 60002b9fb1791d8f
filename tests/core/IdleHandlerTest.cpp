// The idle handler: latency report, and the editor work left by the handler,
// which waits while the editor is closed.

#include "core/UpdateCheckFlags.h"
#include "support/PluginWithEditor.h"

#include <gtest/gtest.h>

namespace {

// Fixture built on PluginWithEditor; Tick fires the plugin's timer once, standing in for one idle
// call.
class IdleHandlerTest : public ::testing::Test, public PluginWithEditor {
protected:
  void Tick() { plugin.GetTimer().Fire(); }
};

TEST_F(IdleHandlerTest, LatencyIsReportedToHostsOtherThanProToolsOnceIdentified) {
  const struct {
    const char* host; // nullptr: not identified
    bool reported;
  } cases[] = {{"Reaper", true}, {"Unheard-of host", true}, {"ProTools", false}, {nullptr, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host ? c.host : "no host");
    // Each case gets its own instance, so the case without a host really starts with no host set.
    RecordingPlugin p{InstanceInfo{}};
    if (c.host) p.SetHost(c.host, 0);
    p.desiredLatency = 128;
    p.GetTimer().Fire();
    // Reaper and the unknown name report 128; ProTools and the unidentified instance stay at 0.
    EXPECT_EQ(p.GetLatency(), c.reported ? 128 : 0);
  }
}

TEST_F(IdleHandlerTest, WithTheEditorClosedOnlyTheLatencyStepRuns) {
  plugin.SetHost("Reaper", 0);
  Change(kParamGuiScale, 1.5, kPresetRecall);
  plugin.desiredLatency = 64;
  plugin.messageText = "text";
  plugin.messageCaption = "caption";
  plugin.messageBoxPending = true;
  plugin.aboutPending = true;
  plugin.updateCheckPending = true;
  // With the editor closed, only the latency is applied (64). The resize, message box, about and
  // update-check requests all stay pending.
  Tick();
  EXPECT_EQ(plugin.GetLatency(), 64);
  EXPECT_TRUE(plugin.resizePending);
  EXPECT_TRUE(plugin.messageBoxPending);
  EXPECT_TRUE(plugin.aboutPending);
  EXPECT_TRUE(plugin.updateCheckPending);

  // The requests are carried out on the first tick after the editor opens.
  OpenEditor();
  // One tick with the editor open carries out every waiting request. Scale 1.5 gives a 548 by 520
  // window, and the stored text and caption are shown.
  Tick();
  EXPECT_FALSE(plugin.resizePending);
  EXPECT_EQ(UI().GetDrawScale(), 1.5f);
  EXPECT_EQ(UI().Width(), 548);
  EXPECT_EQ(UI().Height(), 520);
  EXPECT_FALSE(plugin.messageBoxPending);
  EXPECT_EQ(UI().LastMessageText(), "text");
  EXPECT_EQ(UI().LastMessageCaption(), "caption");
  EXPECT_FALSE(plugin.aboutPending);
  EXPECT_FALSE(plugin.updateCheckPending);
}

TEST_F(IdleHandlerTest, ResizeWaitsWhileThePopupMenuIsOpen) {
  OpenEditor();
  OpenPopupMenu();
  ASSERT_TRUE(PopupMenuOpen());
  plugin.OnParamChange(ActionMinScale, kUI, -1);
  // Two ticks show that the resize is held for as long as the menu stays open, not merely put off
  // by one tick.
  Tick();
  Tick();
  EXPECT_TRUE(plugin.resizePending);
  EXPECT_EQ(UI().ResizeCount(), 0);

  ClosePopupMenu();
  ASSERT_FALSE(PopupMenuOpen());
  Tick();
  EXPECT_FALSE(plugin.resizePending);
  EXPECT_EQ(UI().ResizeCount(), 1);
  EXPECT_EQ(UI().GetDrawScale(), 0.5f);
}

TEST_F(IdleHandlerTest, AutomaticUpdateCheckRunsOncePerProcess) {
  // updateCheckDone and updateAvailable are shared by every instance. The test therefore sets them
  // itself and clears updateAvailable at the end for later tests.
  updateCheckDone = false;
  updateAvailable = true;
  PluginWithEditor second;
  OpenEditor();
  second.OpenEditor();

  Tick();
  EXPECT_TRUE(updateCheckDone);
  EXPECT_FALSE(updateAvailable);

  // The second instance finds the check done and leaves the flag alone.
  updateAvailable = true;
  // updateAvailable was set back to true. The second instance must skip the check and leave it as
  // it is.
  second.plugin.GetTimer().Fire();
  EXPECT_TRUE(updateAvailable);
  updateAvailable = false;
}

TEST_F(IdleHandlerTest, AutomaticUpdateCheckNeedsItsSwitchAndTheEditor) {
  updateCheckDone = false;
  Tick(); // editor closed
  EXPECT_FALSE(updateCheckDone);
  OpenEditor();
  plugin.onlineUpdateCheck = 0;
  Tick();
  EXPECT_FALSE(updateCheckDone);
}

TEST_F(IdleHandlerTest, UpdateIconShowsWhetherAnUpdateIsKnown) {
  OpenEditor();
  // With onlineUpdateCheck off, the tick does not run the check, so updateAvailable stays as each
  // case sets it. Control 3 serves as the update icon.
  plugin.onlineUpdateCheck = 0;
  plugin.updateControlIndex = 3;
  IControl& icon = *UI().GetControl(3);
  const struct {
    double before;
    bool available;
    double after;
    bool redrawn;
  } cases[] = {{0.0, true, 1.0, true},
               {1.0, false, 0.0, true},
               {1.0, true, 1.0, false},
               {0.0, false, 0.0, false},
               {0.5, true, 0.5, false}};
  // Only values of exactly 0 and 1 are switched, and only a switch marks the icon dirty. A value
  // that already matches, or 0.5, is left untouched.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " " << c.available);
    icon.SetValue(c.before);
    icon.ClearDirty();
    updateAvailable = c.available;
    Tick();
    EXPECT_EQ(icon.GetValue(), c.after);
    EXPECT_EQ(icon.IsDirty(), c.redrawn);
  }
  updateAvailable = false;
}

} // namespace
