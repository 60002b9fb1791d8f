// The switches: stepping through their states, the modifiers they keep while
// the change they send runs (the exclusive Shift-click of the mute and solo
// switches), and the frames they draw.

#include "editor/controls/IBSwitchControlMT.h"
#include "support/ControlsEditor.h"

#include <gtest/gtest.h>

namespace {

using M = MouseModifiers;

// The ten mute and solo switches at their places with their tags, and the
// monitor placement switch (four states).
class SwitchControlTest : public ::testing::Test, public ControlsEditor {
protected:
  static constexpr const char* kFiles[10] = {
      "lfmute.png", "lmfmute.png", "mfmute.png", "hmfmute.png", "hfmute.png",
      "lfsolo.png", "lmfsolo.png", "mfsolo.png", "hmfsolo.png", "hfsolo.png"};
  void Build(float scale, bool drawEnabled = true) {
    Open(
        [this, drawEnabled](IGraphics& ui) {
          for (int i = 0; i < 10; ++i) {
            const int x = 43 + 93 * (i % 5);
            const int y = i < 5 ? 132 : 230;
            switches[i] = Attach(new IBSwitchControlMT(x, y, kParamMuteFirst + i,
                                                       ui.LoadBitmap(kFiles[i], 2), drawEnabled),
                                 kParamMuteFirst + i - 4);
          }
          placement = Attach(new IBSwitchControlMT(179, 349, kParamMonitorPlacement,
                                                   ui.LoadBitmap("monitorcenter.png", 4), true));
        },
        scale);
  }
  // A change as a host or preset makes it, with the handler run.
  void Change(int paramIdx, double plain) {
    plugin.GetParam(paramIdx)->SetPlainValue(plain);
    plugin.OnParamChange(paramIdx, kPresetRecall, -1);
    plugin.SendParameterValueFromDelegate(paramIdx, plain, false);
  }

  IBSwitchControlMT* switches[10] = {};
  IBSwitchControlMT* placement = nullptr;
};

TEST_F(SwitchControlTest, EachClickAdvancesOneStateAndWrapsToTheFirst) {
  Build(1.0f);
  const struct {
    IBSwitchControlMT* sw;
    bool doubleClick;
    std::vector<double> plain; // after each click
  } cases[] = {
      {switches[0], false, {1, 0, 1, 0}},
      {placement, false, {1, 2, 3, 0, 1}},
      {switches[7], true, {0, 0}}, // a double click toggles twice
  };
  for (const auto& c : cases) {
    const int param = c.sw->GetParamIdx();
    SCOPED_TRACE(param);
    HostSets(param, 0.0);
    plugin.hostTold.clear();
    std::vector<double> told;
    for (double plain : c.plain) {
      const IRect& r = c.sw->GetRECT();
      if (c.doubleClick)
        DoubleClick(r.MW(), r.MH());
      else
        Click(r.MW(), r.MH());
      EXPECT_EQ(Value(param), plain);
      EXPECT_NEAR(c.sw->GetValue(), Normalized(param, plain), 1e-12);
      if (c.doubleClick) told.push_back(Normalized(param, 1.0 - plain));
      told.push_back(Normalized(param, plain));
    }
    EXPECT_EQ(ToldHost(param), told);
  }
}

TEST_F(SwitchControlTest, AShiftClickClearsTheOtherSwitchesWhileItsModifiersAreHeld) {
  Build(1.0f);
  constexpr int kMfSolo = 7;
  const struct {
    M mod;
    bool exclusive;
  } cases[] = {{{.L = true, .S = true}, true},
               {{.L = true}, false},
               {{.L = true, .C = true}, false},
               {{.R = true, .S = true}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mod.L << c.mod.R << c.mod.S << c.mod.C);
    for (int i = 0; i < 10; ++i) Change(kParamMuteFirst + i, i == kMfSolo ? 0.0 : 1.0);
    std::vector<M> seen; // the switch's modifiers while each change ran
    plugin.beforeChange = [&](int) { seen.push_back(switches[kMfSolo]->GetMouseMods()); };
    plugin.hostTold.clear();

    UI().OnMouseDown(273, 274, c.mod);
    EXPECT_EQ(Value(kParamMuteFirst + kMfSolo), 1.0);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().L, c.mod.L);
    EXPECT_EQ(seen.front().S, c.mod.S);
    UI().OnMouseUp(273, 274, c.mod);
    const M after = switches[kMfSolo]->GetMouseMods();
    EXPECT_FALSE(after.L || after.R || after.S || after.C || after.A);
    plugin.beforeChange = nullptr;

    for (int i = 0; i < 10; ++i) {
      const double expected = i == kMfSolo || !c.exclusive ? 1.0 : 0.0;
      EXPECT_EQ(Value(kParamMuteFirst + i), expected) << i;
      EXPECT_EQ(switches[i]->GetValue(), expected) << i;
    }
    for (int k = 0; k < 5; ++k)
      EXPECT_EQ(plugin.settings.bandGain[k], k == 2 || !c.exclusive ? 1.0 : 0.0);
    size_t cleared = 0;
    for (const auto& told : plugin.hostTold)
      if (told.first != kParamMuteFirst + kMfSolo && told.second == 0.0) ++cleared;
    EXPECT_EQ(cleared, c.exclusive ? 9u : 0u);
  }
}

// The drawn switch against the frame of its film strip that its value
// selects, at both scales; with drawing off, nothing at all.
TEST_F(SwitchControlTest, ASwitchDrawsTheFrameOfItsValue) {
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    Build(static_cast<float>(scale));
    const int left = 43 * scale, top = 132 * scale; // "LF Mute"
    const int placementLeft = 179 * scale, placementTop = 349 * scale;
    for (int plain : {0, 1}) {
      HostSets(kParamMuteFirst, plain);
      UI().Draw();
      const StoredFrame shown("lfmute.png", 2, plain + 1);
      const StoredFrame other("lfmute.png", 2, 2 - plain);
      EXPECT_LT(shown.MeanDifference(*this, left, top, scale), 1.0);
      EXPECT_GT(other.MeanDifference(*this, left, top, scale), 10.0);
    }
    for (int plain : {0, 1, 2, 3}) {
      HostSets(kParamMonitorPlacement, plain);
      UI().Draw();
      EXPECT_LT(StoredFrame("monitorcenter.png", 4, plain + 1)
                    .MeanDifference(*this, placementLeft, placementTop, scale),
                1.0);
    }
    plugin.CloseEditor();
  }

  Build(1.0f, false);
  HostSets(kParamMuteFirst, 0.0);
  Click(87, 176);
  UI().Draw();
  EXPECT_EQ(Value(kParamMuteFirst), 1.0); // it still takes clicks
  for (int y = 132; y < 220; y += 7)
    for (int x = 43; x < 131; x += 7) ASSERT_EQ(Pixel(x, y), (IColor{255, 0, 0, 0}));
}

} // namespace
