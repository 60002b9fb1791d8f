// The editor's single-letter shortcuts: what each key changes, the keys and
// states that change nothing, and that the host is not told.

#include "editor/ShortcutKeys.h"
#include "support/PluginWithEditor.h"

#include <gtest/gtest.h>

namespace {

class ShortcutKeysTest : public ::testing::Test, public PluginWithEditor {
protected:
  // Opens the editor and turns keyboard control on, then zeroes handlerCalls and clears hostTold,
  // so any counts left by opening and by that Change are gone and every test sees only what its
  // own key presses cause.
  ShortcutKeysTest() {
    OpenEditor();
    Change(kParamKeyboardControl, 1.0);
    plugin.handlerCalls = 0;
    plugin.hostTold.clear();
  }
  // The last argument of HandleShortcutKey tells a release from a press. Press passes false and
  // Release passes true, so the tests can check that only presses act.
  bool Press(const char* text) { return HandleShortcutKey(&UI(), IKeyPress(text), false); }
  bool Release(const char* text) { return HandleShortcutKey(&UI(), IKeyPress(text), true); }
};

TEST_F(ShortcutKeysTest, EachToggleKeySwitchesItsParameterOnAndOff) {
  const struct {
    const char* key;
    int param;
  } cases[] = {{"q", kParamMuteFirst},     {"w", kParamMuteFirst + 1},   {"e", kParamMuteFirst + 2},
               {"r", kParamMuteFirst + 3}, {"t", kParamMuteFirst + 4},   {"a", kParamSoloFirst},
               {"s", kParamSoloFirst + 1}, {"d", kParamSoloFirst + 2},   {"f", kParamSoloFirst + 3},
               {"g", kParamSoloFirst + 4}, {"p", kParamDimOn},           {"m", kParamBypass},
               {"n", kParamSwap},          {"h", kParamSideChainMonitor}};
  // Each key is pressed, released and pressed again. The first press must set its parameter from 0
  // to 1 and the second back to 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_EQ(Value(c.param), 0.0);
    EXPECT_TRUE(Press(c.key));
    EXPECT_EQ(Value(c.param), 1.0);
    // The bound control shows it and the handler ran once, as from the editor.
    EXPECT_EQ(ControlOf(c.param)->GetValue(), 1.0);
    EXPECT_EQ(plugin.handlerCalls, 1);
    // A release returns false and leaves the value as the press set it.
    EXPECT_FALSE(Release(c.key));
    EXPECT_EQ(Value(c.param), 1.0);
    EXPECT_TRUE(Press(c.key));
    EXPECT_EQ(Value(c.param), 0.0);
    EXPECT_EQ(ControlOf(c.param)->GetValue(), 0.0);
    EXPECT_EQ(plugin.handlerCalls, 2);
    // Reset so the next key's counts start again from zero.
    plugin.handlerCalls = 0;
  }
  // None of it was sent to the host.
  EXPECT_TRUE(plugin.hostTold.empty());
}

// Muting band 0 by key also sets that band's gain in the processing settings to 0 at once.
TEST_F(ShortcutKeysTest, TheProcessingFollowsAShortcutAtOnce) {
  Press("q");
  EXPECT_EQ(plugin.settings.bandMute[0], 1);
  EXPECT_EQ(plugin.settings.bandGain[0], 0.0);
  Press("m");
  EXPECT_EQ(plugin.settings.bypass, 1);
  Press("p");
  EXPECT_EQ(plugin.settings.dimOn, 1);
}

// Each key has its own mode: i is 1, o is 2, k is 3 and l is 4. Pressed while its mode is chosen,
// it returns to 0. For example, i at 2 gives 1 and i at 1 gives 0.
TEST_F(ShortcutKeysTest, MonitorModeKeysChooseTheirModeOrStereoWhenItIsChosen) {
  const struct {
    double before;
    const char* key;
    double after;
  } cases[] = {{1, "i", 0}, {2, "i", 1}, {0, "o", 2}, {2, "o", 0},
               {4, "k", 3}, {3, "k", 0}, {0, "l", 4}, {4, "l", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " at " << c.before);
    Change(kParamMonitorMode, c.before);
    EXPECT_TRUE(Press(c.key));
    EXPECT_EQ(Value(kParamMonitorMode), c.after);
    EXPECT_EQ(plugin.settings.monitorMode, static_cast<int32_t>(c.after));
    // The control holds the normalised form of the plain mode.
    EXPECT_EQ(ControlOf(kParamMonitorMode)->GetValue(), Normalized(kParamMonitorMode, c.after));
  }
  EXPECT_TRUE(plugin.hostTold.empty());
}

TEST_F(ShortcutKeysTest, OtherKeysAndKeyboardControlOffChangeNothing) {
  // An upper-case letter, a digit, a letter with no binding, two letters, an empty string, a
  // multi-byte string and a space are all refused.
  for (const char* key : {"Q", "1", "x", "qq", "", "\xc3\xa4", " "}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(Press(key));
  }
  // A key that types nothing.
  EXPECT_FALSE(HandleShortcutKey(&UI(), IKeyPress(KeyCode::Enter), false));

  // With keyboard control off, keys that would act return false. No value changes and the handler
  // does not run.
  Change(kParamKeyboardControl, 0.0);
  plugin.handlerCalls = 0;
  EXPECT_FALSE(Press("q"));
  EXPECT_FALSE(Press("i"));
  EXPECT_EQ(Value(kParamMuteFirst), 0.0);
  EXPECT_EQ(Value(kParamMonitorMode), 0.0);
  EXPECT_EQ(plugin.handlerCalls, 0);

  // Switched on again, the next key acts: the parameter is read every time.
  Change(kParamKeyboardControl, 1.0);
  EXPECT_TRUE(Press("q"));
  EXPECT_EQ(Value(kParamMuteFirst), 1.0);
}

TEST_F(ShortcutKeysTest, ModifiersAreNotExamined) {
  // The three modifier flags are all set, and the w toggle still happens.
  EXPECT_TRUE(HandleShortcutKey(&UI(), IKeyPress("w", KeyCode::None, true, true, true), false));
  EXPECT_EQ(Value(kParamMuteFirst + 1), 1.0);
}

// Shift with a solo key leaves the other band's solo and the mute of a third band as they were.
TEST_F(ShortcutKeysTest, ASoloByKeyWithShiftIsNotExclusive) {
  Change(kParamSoloFirst + 1, 1.0);
  Change(kParamMuteFirst + 2, 1.0);
  EXPECT_TRUE(HandleShortcutKey(&UI(), IKeyPress("a", KeyCode::None, true), false));
  EXPECT_EQ(Value(kParamSoloFirst), 1.0);
  EXPECT_EQ(Value(kParamSoloFirst + 1), 1.0);
  EXPECT_EQ(Value(kParamMuteFirst + 2), 1.0);
}

} // namespace
