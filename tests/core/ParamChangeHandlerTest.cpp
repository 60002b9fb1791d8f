// The parameter-change handler: entry filter, mirrors, crossover ordering,
// mute and solo, dim, bank redesigns, scale actions and the latency tail.

#include "dsp/ProcessorRequests.h"
#include "state/PresetFile.h"
#include "support/PluginWithEditor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// Fixture on PluginWithEditor. ApplyRequests carries out the queued processor requests on the test
// thread, in place of the processor.
class ParamChangeHandlerTest : public ::testing::Test, public PluginWithEditor {
protected:
  // Carries out whatever the handler asked of the processor so far, as the
  // processor does before its next sample.
  void ApplyRequests() { ApplyRequestsNow(plugin.processorState, plugin.settings); }
  // Reads the kBankRedesign bit of the atomic pending mask without clearing it, so a later
  // ApplyRequests still acts on it.
  bool RedesignPending() {
    return (plugin.processorState.requests.pending.load() & ProcessorRequests::kBankRedesign) != 0;
  }
  // Parameters and mirrors as given, also out of order.
  void SetCrossovers(double f1, double f2, double f3, double f4) {
    // Writes each parameter and settings.crossoverHz directly, without the handler. Tests can
    // therefore start from any arrangement, even one where crossovers overlap.
    const double hz[4] = {f1, f2, f3, f4};
    for (int k = 0; k < 4; ++k) {
      plugin.GetParam(kParamXOver1 + k)->SetPlainValue(hz[k]);
      plugin.settings.crossoverHz[k] = hz[k];
    }
  }
};

// A host change of any of these four editor-only settings is dropped before anything runs. Latency
// stays 77, and no setting, flag or resize moves. The same index from the editor, a reset or a
// preset recall runs the tail, which sets desiredLatency to 0.
TEST_F(ParamChangeHandlerTest, HostChangesOfNotAutomatableParametersAreIgnoredEntirely) {
  const struct {
    int param;
    double value;
  } cases[] = {{kParamGuiScale, 2.0},
               {kParamTooltips, 0.0},
               {kParamKeyboardControl, 1.0},
               {kParamOnlineUpdateCheck, 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.param);
    plugin.desiredLatency = 77;
    plugin.onlineUpdateCheck = 1;
    plugin.resizePending = false;
    Change(c.param, c.value, kHost);
    EXPECT_EQ(plugin.desiredLatency, 77);
    EXPECT_EQ(plugin.guiScale, 1.0);
    EXPECT_EQ(plugin.tooltipsOn, 1);
    EXPECT_EQ(plugin.onlineUpdateCheck, 1);
    EXPECT_FALSE(plugin.resizePending);

    // The same change from the editor, a reset or a preset is taken.
    for (ParamSource source : {kUI, kReset, kPresetRecall}) {
      plugin.desiredLatency = 77;
      plugin.OnParamChange(c.param, source, -1);
      EXPECT_EQ(plugin.desiredLatency, 0) << ParamSourceText(source);
    }
    // Restores the default from the editor so that the next case starts from unchanged settings.
    Change(c.param, plugin.GetParam(c.param)->DefaultValue(), kUI);
  }
  plugin.resizePending = false;
  // guiScale from the editor is taken and asks for a resize. Tooltips from a preset recall is
  // taken as well.
  Change(kParamGuiScale, 2.0, kUI);
  EXPECT_EQ(plugin.guiScale, 2.0);
  EXPECT_TRUE(plugin.resizePending);
  Change(kParamTooltips, 0.0, kPresetRecall);
  EXPECT_EQ(plugin.tooltipsOn, 0);
}

TEST_F(ParamChangeHandlerTest, SourcesBeyondUIAreIgnoredEntirely) {
  // kDelegate, kRecompile, kUnknown and the out-of-range 7 and -1 are all rejected at entry. No
  // mirror, scale action or latency tail reacts.
  for (int source : {int{kDelegate}, int{kRecompile}, int{kUnknown}, 7, -1}) {
    SCOPED_TRACE(source);
    plugin.desiredLatency = 5;
    Change(kParamBypass, 1.0, static_cast<ParamSource>(source));
    Change(kParamProcessingMode, 5.0, static_cast<ParamSource>(source));
    plugin.OnParamChange(ActionResetScale, static_cast<ParamSource>(source), -1);
    EXPECT_EQ(plugin.settings.bypass, 0);
    EXPECT_EQ(plugin.settings.processingMode, 0);
    EXPECT_FALSE(plugin.resizePending);
    EXPECT_EQ(plugin.desiredLatency, 5);
  }
}

TEST_F(ParamChangeHandlerTest, IndicesWithoutACaseOnlyRunTheTail) {
  // 37 and 38 need a preset-menu control, which this editor does not have.
  OpenEditor();
  // Indices 34, 45, 100 and -1, and the two preset-menu actions, have nothing to do here. Each
  // call still runs the tail, setting latency to 0, but it tells the host nothing, asks for no
  // resize and writes no file.
  for (int idx : {34, 45, 100, -1, int{ActionLoadPresetFromMenu}, int{ActionSavePresetAs}}) {
    SCOPED_TRACE(idx);
    plugin.desiredLatency = 9;
    plugin.hostTold.clear();
    plugin.OnParamChange(idx, kUI, -1);
    EXPECT_EQ(plugin.desiredLatency, 0);
    EXPECT_FALSE(plugin.resizePending);
    EXPECT_TRUE(plugin.hostTold.empty());
  }
  EXPECT_TRUE(std::filesystem::is_empty(plugin.presetFolder));
}

TEST_F(ParamChangeHandlerTest, SaveDefaultPresetWritesTheCurrentValuesWithTheEditorOpen) {
  const std::string path = DefaultPresetPath(plugin.presetFolder);
  Change(kParamOutputVolume, 6.0, kUI);
  plugin.OnParamChange(ActionSaveDefaultPreset, kUI, -1);
  // With the editor closed the action does nothing, so no default preset file appears.
  EXPECT_FALSE(std::filesystem::exists(path));

  OpenEditor();
  plugin.OnParamChange(ActionSaveDefaultPreset, kUI, -1);
  std::vector<double> values(kNumParams, 0.0);
  std::string name;
  // Reads the written file back. It must hold the 6.0 set earlier and carry the name "Init".
  ASSERT_TRUE(LoadPresetXML2ParamArray(plugin, plugin, path, values, name, false));
  EXPECT_EQ(values[kParamOutputVolume], 6.0);
  EXPECT_EQ(name, "Init");
}

TEST_F(ParamChangeHandlerTest, ScanPresetsListsValidPresetFilesOfTheSettingsFolder) {
  namespace fs = std::filesystem;
  const fs::path folder = plugin.settingsFolder;
  // Five entries go into the settings folder: valid presets named b.mtp, a.mtp.bak and notes.txt,
  // a c.mtp that holds no preset, and a directory d.mtp. The scan is expected to list only b.mtp
  // and a.mtp.bak.
  ASSERT_TRUE(SavePresetXMLFile(plugin, (folder / "b.mtp").string(), "Alpha"));
  ASSERT_TRUE(SavePresetXMLFile(plugin, (folder / "a.mtp.bak").string(), "Beta"));
  ASSERT_TRUE(SavePresetXMLFile(plugin, (folder / "notes.txt").string(), "Gamma"));
  std::ofstream(folder / "c.mtp") << "not a preset";
  fs::create_directory(folder / "d.mtp");

  // Closed editor: the list stays as it is.
  plugin.presetCollection.filePresets.push_back(std::make_unique<PresetRecord>());
  plugin.OnParamChange(ActionScanPresets, kUI, -1);
  ASSERT_EQ(plugin.presetCollection.filePresets.size(), 1u);

  OpenEditor();
  plugin.OnParamChange(ActionScanPresets, kUI, -1);
  const auto& list = plugin.presetCollection.filePresets;
  ASSERT_EQ(list.size(), 2u);
  // The list is sorted by file name, so "a.mtp.bak" (Beta) comes before "b.mtp" (Alpha). Each
  // record is initialised and holds a non-empty chunk.
  EXPECT_EQ(list[0]->name, "Beta"); // "a.mtp.bak" sorts first
  EXPECT_EQ(list[1]->name, "Alpha");
  EXPECT_TRUE(list[0]->initialized);
  EXPECT_GT(list[0]->chunk.Size(), 0);

  // A folder that cannot be read leaves the list empty.
  plugin.settingsFolder = (folder / "missing").string();
  // Scanning an unreadable folder empties the list rather than keeping the two old records.
  plugin.OnParamChange(ActionScanPresets, kUI, -1);
  EXPECT_TRUE(list.empty());
}

TEST_F(ParamChangeHandlerTest, PlainValuesReachTheirMirrorsTruncated) {
  MonitorSettings& s = plugin.settings;
  const struct {
    int param;
    double value;
    const RelaxedValue<int32_t>* intMirror;
    const RelaxedValue<double>* doubleMirror;
  } cases[] = {
      {kParamBypass, 1.0, &s.bypass, nullptr},
      {kParamProcessingMode, 4.0, &s.processingMode, nullptr},
      {kParamFilterSlope, 1.0, &s.filterSlope, nullptr},
      {kParamMonitorMode, 3.0, &s.monitorMode, nullptr},
      {kParamDimOn, 1.0, &s.dimOn, nullptr},
      {kParamDimDb, -42.5, nullptr, &s.dimDb},
      {kParamOutputVolume, 7.5, nullptr, &s.outputVolumeDb},
      {kParamMonitorPlacement, 2.0, &s.monitorPlacement, nullptr},
      {kParamRouteFirst, 3.0, &s.channelRoute[0], nullptr},
      {kParamRouteFirst + 4, 4.0, &s.channelRoute[4], nullptr},
      {kParamSwap, 1.0, &s.swapLeftRight, nullptr},
      {kParamSideChainEnable, 1.0, &s.sideChainEnabled, nullptr},
      {kParamSideChainMonitor, 1.0, &s.sideChainMonitor, nullptr},
      {kParamMuteFirst + 2, 1.0, &s.bandMute[2], nullptr},
      {kParamSoloFirst + 4, 1.0, &s.bandSolo[4], nullptr},
  };
  // Each case pairs a parameter with its mirror in settings. Int mirrors are compared with the
  // value cast to int32_t, and double mirrors with the value as given.
  for (ParamSource source : {kHost, kPresetRecall}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.param);
      Change(c.param, c.value, source);
      if (c.intMirror) {
        EXPECT_EQ(*c.intMirror, static_cast<int32_t>(c.value));
      } else {
        EXPECT_EQ(*c.doubleMirror, c.value);
      }
      // Resets through the same source, so each case starts from defaults and the next source's
      // pass sees a real change.
      Change(c.param, plugin.GetParam(c.param)->DefaultValue(), source);
    }
  }
}

TEST_F(ParamChangeHandlerTest, OnlineUpdateCheckChangeAlwaysTurnsTheCheckOff) {
  for (ParamSource source : {kUI, kReset, kPresetRecall}) {
    for (double value : {0.0, 1.0}) {
      plugin.onlineUpdateCheck = 1;
      // Any change of this switch from these sources forces onlineUpdateCheck to 0, even a change
      // to 1.
      Change(kParamOnlineUpdateCheck, value, source);
      EXPECT_EQ(plugin.onlineUpdateCheck, 0) << ParamSourceText(source) << " " << value;
    }
  }
}

// Each crossover is clamped between its lower neighbour plus 1 Hz and its upper neighbour minus 1
// Hz; the outer ones use the range limits. From 200, 700, 2500, 8000, crossover 1 moved to 150
// becomes 200 + 1 = 201, and crossover 0 moved to 5000 becomes 700 − 1 = 699. From 500, 700, 501,
// 8000, crossover 1's bounds are 501 and 500. They cross, the lower one wins, and every value ends
// at 501.
TEST_F(ParamChangeHandlerTest, CrossoversKeepTheirOrderAtLeastOneHertzApart) {
  const struct {
    double start[4];
    int moved; // crossover 0 to 3
    double value;
    double expected;
  } cases[] = {
      {{200, 700, 2500, 8000}, 1, 150, 201},     // below the lower neighbour
      {{200, 700, 2500, 8000}, 1, 300, 300},     // inside: taken as it is
      {{200, 700, 2500, 8000}, 0, 5000, 699},    // above the upper neighbour
      {{200, 700, 2500, 8000}, 0, 10, 10},       // lowest bound is the range minimum
      {{200, 700, 2500, 8000}, 3, 2000, 2501},   // the top one still keeps off its lower neighbour
      {{200, 700, 2500, 8000}, 3, 22000, 22000}, // highest bound is the range maximum
      {{500, 700, 501, 8000}, 1, 100, 501},      // bounds cross: the lower one wins
      {{500, 700, 501, 8000}, 1, 505, 501},      {{500, 700, 501, 8000}, 1, 20000, 501},
  };
  // Whoever moved it, the correction reaches the host; only a correction of a
  // person's edit in the editor is told as an edit (with a gesture).
  for (const ParamSource source : {kUI, kHost, kPresetRecall})
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << "crossover " << c.moved << " to " << c.value << " from " << source);
      SetCrossovers(c.start[0], c.start[1], c.start[2], c.start[3]);
      // The editor is opened for each case and closed at its end, so every case checks the control
      // of a fresh editor.
      OpenEditor();
      plugin.handlerCalls = 0;
      plugin.hostTold.clear();
      plugin.hostToldAsEdit.clear();
      const int param = kParamXOver1 + c.moved;

      Change(param, c.value, source);

      EXPECT_EQ(plugin.settings.crossoverHz[c.moved], c.expected);
      EXPECT_NEAR(Value(param), c.expected, 1e-6);
      // handlerCalls stays 1, because writing the corrected value back does not call the handler a
      // second time.
      EXPECT_EQ(plugin.handlerCalls, 1); // the correction does not re-enter
      if (c.expected != c.value) {
        // A corrected value reaches the control and the host as one normalised value. Only a
        // correction of a kUI change is reported as an edit; host and preset corrections are plain
        // updates.
        EXPECT_NEAR(ControlOf(param)->GetValue(), Normalized(param, c.expected), 1e-12);
        ASSERT_EQ(plugin.hostTold.size(), 1u);
        EXPECT_EQ(plugin.hostTold[0].first, param);
        EXPECT_NEAR(plugin.hostTold[0].second, Normalized(param, c.expected), 1e-12);
        EXPECT_EQ(plugin.hostToldAsEdit[0], source == kUI);
      } else {
        // A value that is taken as it is gets no echo to the host.
        EXPECT_TRUE(plugin.hostTold.empty());
      }
      for (int k = 0; k < 4; ++k) { // the neighbours do not move
        if (k != c.moved) {
          EXPECT_EQ(Value(kParamXOver1 + k), c.start[k]);
        }
      }
      CloseEditor();
    }
}

TEST_F(ParamChangeHandlerTest, ProToolsRedesignsAtOnceOnlyForAChangedCrossover) {
  const struct {
    const char* host;
    double value;
    bool redesign;
  } cases[] = {
      {"ProTools", 300.0, true},
      {"ProTools", 200.0, false}, // 200 is the current value
      {"Reaper", 300.0, false},
      {nullptr, 300.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.host ? c.host : "no host") << " " << c.value);
    // Each case has its own instance, so the host is set before any change. ApplyRequestsNow first
    // carries out whatever was already queued, so the bit checked afterwards comes from this
    // change alone.
    auto owner = std::make_unique<RecordingPlugin>(InstanceInfo{});
    RecordingPlugin& p = *owner;
    if (c.host) p.SetHost(c.host, 0);
    ApplyRequestsNow(p.processorState, p.settings);
    p.GetParam(kParamXOver1)->SetPlainValue(c.value);
    p.OnParamChange(kParamXOver1, kHost, -1);
    // Only the first case's host redesigns at once, and only for a moved value. 300 does; 200,
    // already the value, does not. The other host and the unidentified instance get no redesign
    // here, yet the mirror is updated in every case.
    EXPECT_EQ((p.processorState.requests.pending.load() & ProcessorRequests::kBankRedesign) != 0,
              c.redesign);
    EXPECT_EQ(p.settings.crossoverHz[0], c.value);
  }
}

TEST_F(ParamChangeHandlerTest, FilterSlopeRedesignsBothBanksEvenWhenUnchanged) {
  ApplyRequests();
  // A copy of the left bank before the slope change, so the cascades can be compared byte for
  // byte.
  const CrossoverBank before = plugin.processorState.bankLeft;
  Change(kParamFilterSlope, 1.0, kHost);
  EXPECT_TRUE(RedesignPending());
  ApplyRequests();
  const CrossoverBank& left = plugin.processorState.bankLeft;
  const CrossoverBank& right = plugin.processorState.bankRight;
  // The new slope changed the left cascades, and both banks came out identical.
  EXPECT_NE(std::memcmp(&before.cascades, &left.cascades, sizeof before.cascades), 0);
  EXPECT_EQ(std::memcmp(&left.cascades, &right.cascades, sizeof left.cascades), 0);

  // Setting the slope to its present value, 1.0, still queues a redesign from every source.
  for (ParamSource source : {kPresetRecall, kReset, kHost}) {
    Change(kParamFilterSlope, 1.0, source);
    EXPECT_TRUE(RedesignPending()) << ParamSourceText(source);
    ApplyRequests();
  }
}

TEST_F(ParamChangeHandlerTest, BandGainsFollowSolosElseMutes) {
  const struct {
    int mute[5];
    int solo[5];
    double gain[5];
  } cases[] = {
      {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}},
      {{1, 0, 0, 1, 0}, {0, 0, 0, 0, 0}, {0, 1, 1, 0, 1}},
      {{1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
      {{1, 0, 1, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 1, 0, 0}}, // a solo makes mutes void
      {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 1}, {1, 0, 0, 0, 1}},
  };
  // If any band is soloed, only soloed bands pass at gain 1. Without solos, muted bands get 0 and
  // the rest 1. In the fourth case bands 0 and 2 are muted and band 2 is soloed, which gives 0, 0,
  // 1, 0, 0.
  for (const auto& c : cases) {
    for (int k = 0; k < 5; ++k) {
      Change(kParamMuteFirst + k, c.mute[k], kHost);
      Change(kParamSoloFirst + k, c.solo[k], kHost);
    }
    for (int k = 0; k < 5; ++k) EXPECT_EQ(plugin.settings.bandGain[k], c.gain[k]) << "band " << k;
  }
}

// The Shift-click on "MF Solo" and the ways of changing a switch that must not
// be exclusive.
TEST_F(ParamChangeHandlerTest, OnlyAShiftClickOnASwitchClearsTheOthers) {
  // The third solo switch, which every case clicks.
  constexpr int kMfSolo = kParamSoloFirst + 2;
  enum class Via { ShiftClick, PlainClick, ShiftWithoutButton, Shortcut, AudioThread };
  const struct {
    Via via;
    bool exclusive;
  } cases[] = {{Via::ShiftClick, true},
               {Via::PlainClick, false},
               {Via::ShiftWithoutButton, false},
               {Via::Shortcut, false},
               {Via::AudioThread, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.via));
    // Every other switch on.
    for (int p = kParamMuteFirst; p < kParamSoloFirst + 5; ++p)
      Change(p, p == kMfSolo ? 0.0 : 1.0, kReset);
    // The editor opens only after the ten switches are set, so those resets clear nothing.
    // hostTold then holds only what the click causes.
    OpenEditor();
    plugin.hostTold.clear();

    ClickableSwitch& sw = SwitchOf(kMfSolo);
    // Each press happens before the value change and the release after it, so the handler sees the
    // switch held when the value arrives.
    switch (c.via) {
    case Via::ShiftClick:
      sw.Press({.L = true, .S = true});
      break;
    case Via::PlainClick:
      sw.Press({.L = true});
      break;
    case Via::ShiftWithoutButton:
      sw.Press({.S = true});
      break;
    case Via::Shortcut:
      break;
    case Via::AudioThread:
      sw.Press({.L = true, .S = true});
      break;
    }
    if (c.via == Via::AudioThread) {
      plugin.GetParam(kMfSolo)->SetPlainValue(1.0);
      // Same press as a shift-click, but the change arrives from another thread through kHost, and
      // that must clear nothing.
      std::thread([&] { plugin.OnParamChange(kMfSolo, kHost, 0); }).join();
    } else if (c.via == Via::Shortcut) {
      // A shortcut changes the value from the editor with no switch held.
      Change(kMfSolo, 1.0, kUI);
    } else {
      plugin.SetParameterFromEditor(kMfSolo, 1.0, true); // the switch's mouse-down
    }
    sw.Release();

    for (int p = kParamMuteFirst; p < kParamSoloFirst + 5; ++p) {
      // When exclusive, only the clicked switch stays on and the other nine read 0; otherwise all
      // ten stay on. The clicked switch's own control is not checked.
      const double expected = p == kMfSolo || !c.exclusive ? 1.0 : 0.0;
      EXPECT_EQ(Value(p), expected) << "parameter " << p;
      if (p != kMfSolo) {
        EXPECT_EQ(ControlOf(p)->GetValue(), expected) << "control " << p;
      }
    }
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(plugin.settings.bandMute[k], c.exclusive ? 0 : 1);
      EXPECT_EQ(plugin.settings.bandSolo[k], k == 2 || !c.exclusive ? 1 : 0);
      // When exclusive, band 2 alone keeps gain 1, because its solo is then the only switch on.
      EXPECT_EQ(plugin.settings.bandGain[k], k == 2 || !c.exclusive ? 1.0 : 0.0);
    }
    // The host hears of the nine cleared switches (and of the clicked one).
    size_t cleared = 0;
    for (const auto& told : plugin.hostTold)
      if (told.first != kMfSolo && told.second == 0.0) ++cleared;
    // Nine switches are cleared (ten minus the clicked one), each reported to the host with value
    // 0.
    EXPECT_EQ(cleared, c.exclusive ? 9u : 0u);
    CloseEditor();
  }
}

TEST_F(ParamChangeHandlerTest, ShiftClickOnASwitchAlreadyOnOrWithoutEditorClearsNothing) {
  constexpr int kLfMute = kParamMuteFirst;
  constexpr int kLmfSolo = kParamSoloFirst + 1;
  Change(kLfMute, 1.0, kReset);
  Change(kLmfSolo, 1.0, kReset);
  OpenEditor();
  ClickableSwitch& lfMute = SwitchOf(kLfMute);

  lfMute.Press({.L = true, .S = true});
  // Setting the value the switch already has is no change, so the LMF solo stays on.
  Change(kLfMute, 1.0, kUI); // unchanged
  lfMute.Release();
  EXPECT_EQ(plugin.settings.bandSolo[1], 1);

  // A layout that is not done yet is not touched either.
  Change(kLfMute, 0.0, kUI);
  // With layoutDone false the shift-click is a real change, yet the other switches stay as they
  // are.
  plugin.layoutDone = false;
  lfMute.Press({.L = true, .S = true});
  Change(kLfMute, 1.0, kUI);
  lfMute.Release();
  plugin.layoutDone = true;
  EXPECT_EQ(plugin.settings.bandSolo[1], 1);
  EXPECT_EQ(Value(kLmfSolo), 1.0);
}

TEST_F(ParamChangeHandlerTest, DimTargetFollowsSwitchAndLevel) {
  const struct {
    int dimOn;
    double dimDb;
    double target;
  } cases[] = {
      {0, -18.0, 1.0}, {1, -18.0, 0.125893}, {1, -60.0, 0.001},
      {1, 0.0, 1.0},   {1, -6.0, 0.501187},  {0, -60.0, 1.0},
  };
  // The target is 1 with dim off, otherwise 10^(dimDb/20). So −18 dB gives 0.125893, −6 dB gives
  // 0.501187, −60 dB gives 0.001 and 0 dB gives 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dimOn << " " << c.dimDb);
    Change(kParamDimDb, c.dimDb, kHost);
    Change(kParamDimOn, c.dimOn, kHost);
    ApplyRequests();
    EXPECT_NEAR(plugin.processorState.dimRamp.target, c.target, 5e-7);
  }
}

TEST_F(ParamChangeHandlerTest, DimRampRestartsOnlyForANewTarget) {
  LinearRamp& ramp = plugin.processorState.dimRamp;
  Change(kParamDimOn, 1.0, kUI);
  ApplyRequests();
  // Turning dim on restarts the ramp at counter 0 from the current 1.0.
  EXPECT_EQ(ramp.counter, 0);
  EXPECT_EQ(ramp.start, 1.0);

  // Half way through the ramp, a level change restarts it from where it is.
  ramp.counter = 100;
  ramp.current = 0.5;
  Change(kParamDimDb, -6.0, kUI);
  ApplyRequests();
  EXPECT_EQ(ramp.counter, 0);
  EXPECT_EQ(ramp.start, 0.5);

  // With dim off the level changes nothing; the running ramp goes on.
  Change(kParamDimOn, 0.0, kUI);
  ApplyRequests();
  ramp.counter = 50;
  ramp.current = 0.9;
  Change(kParamDimDb, -30.0, kUI);
  // Neither the level change with dim off nor a repeated off from a preset recall is a new target,
  // so counter 50 and target 1.0 survive.
  Change(kParamDimOn, 0.0, kPresetRecall);
  ApplyRequests();
  EXPECT_EQ(ramp.counter, 50);
  EXPECT_EQ(ramp.target, 1.0);
}

TEST_F(ParamChangeHandlerTest, FixedScaleActionMapsTheMenuChoice) {
  const struct {
    int choice;
    double scale;
  } cases[] = {{0, 0.5}, {1, 0.75}, {2, 1.0}, {5, 1.75}, {9, 2.75}, {10, 3.0}};
  // The choice in extraParams[0] maps to 0.5 + 0.25 × choice: 0 gives 0.5, 5 gives 1.75 and 10
  // gives 3.0. Each choice also sets kParamGuiScale and asks for a resize.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    plugin.resizePending = false;
    plugin.extraParams[0]->SetPlainValue(c.choice);
    plugin.OnParamChange(ActionFixedScale, kUI, -1);
    EXPECT_EQ(plugin.guiScale, c.scale);
    EXPECT_NEAR(Value(kParamGuiScale), c.scale, 1e-9);
    EXPECT_TRUE(plugin.resizePending);
  }
  // Without the extra parameter the scale falls back to the default.
  plugin.extraParams.clear();
  // The last case left guiScale at 3.0, so reading 1.0 shows that the default was used.
  plugin.OnParamChange(ActionFixedScale, kUI, -1);
  EXPECT_EQ(plugin.guiScale, 1.0);
}

TEST_F(ParamChangeHandlerTest, ScaleActionsSetGuiScaleAndOnlyMenuActionsResize) {
  const struct {
    int action;
    bool editorOpen;
    double scale; // expected guiScale and parameter 0
    bool resize;
  } cases[] = {
      {ActionScaleFromWindow, true, 1.5, false},  // the window already has the scale
      {ActionScaleFromWindow, false, 2.0, false}, // needs the editor: unchanged
      {ActionResetScale, true, 1.0, true},        {ActionResetScale, false, 1.0, true},
      {ActionMinScale, true, 0.5, true},          {ActionMinScale, false, 0.5, true},
  };
  // ScaleFromWindow copies the window's 1.5 without a resize, since the window already has that
  // scale, and changes nothing while the editor is closed. Reset (1.0) and minimum (0.5) ask for a
  // resize either way.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.action << (c.editorOpen ? " open" : " closed"));
    // Every case starts at 2.0, so the host hears exactly one change when the new scale differs.
    Change(kParamGuiScale, 2.0, kUI);
    plugin.resizePending = false;
    if (c.editorOpen) {
      OpenEditor();
      UI().Resize(548, 520, 1.5f);
    }
    plugin.handlerCalls = 0;
    plugin.hostTold.clear();

    plugin.OnParamChange(c.action, kUI, -1);

    EXPECT_EQ(plugin.guiScale, c.scale);
    EXPECT_NEAR(Value(kParamGuiScale), c.scale, 1e-9);
    EXPECT_EQ(plugin.resizePending, c.resize);
    // The action runs the handler once; setting kParamGuiScale from inside it does not call it
    // again.
    EXPECT_EQ(plugin.handlerCalls, 1);
    EXPECT_EQ(plugin.hostTold.size(), c.scale != 2.0 ? 1u : 0u);
    if (c.editorOpen) {
      EXPECT_NEAR(ControlOf(kParamGuiScale)->GetValue(), Normalized(kParamGuiScale, c.scale),
                  1e-12);
    }
    CloseEditor();
  }
}

TEST_F(ParamChangeHandlerTest, GuiScaleParameterAsksForAResizeOnlyWhenItChanges) {
  // 1.0 equals the current scale, so no resize is asked. 1.25 differs and asks for one.
  Change(kParamGuiScale, 1.0, kPresetRecall);
  EXPECT_FALSE(plugin.resizePending);
  Change(kParamGuiScale, 1.25, kPresetRecall);
  EXPECT_EQ(plugin.guiScale, 1.25);
  EXPECT_TRUE(plugin.resizePending);
}

TEST_F(ParamChangeHandlerTest, AboutAndUpdateRequestsNeedTheEditor) {
  plugin.OnParamChange(ActionAbout, kUI, -1);
  plugin.OnParamChange(ActionCheckForUpdate, kUI, -1);
  // With the editor closed, both actions are dropped rather than kept for later.
  EXPECT_FALSE(plugin.aboutPending);
  EXPECT_FALSE(plugin.updateCheckPending);
  OpenEditor();
  plugin.OnParamChange(ActionAbout, kUI, -1);
  plugin.OnParamChange(ActionCheckForUpdate, kUI, -1);
  EXPECT_TRUE(plugin.aboutPending);
  EXPECT_TRUE(plugin.updateCheckPending);
}

TEST_F(ParamChangeHandlerTest, TooltipsAndDependentControlsFollowTheirSwitches) {
  // The layout's own call sets the states of a new editor.
  Change(kParamTooltips, 0.0, kUI);
  // Tooltips were turned off before the editor existed. Building the layout must apply that, and
  // the route and side-chain monitor states, to the new controls.
  OpenEditor();
  EXPECT_FALSE(UI().TooltipsEnabled());
  EXPECT_TRUE(ControlOf(kParamRouteFirst + 2)->IsDisabled());
  EXPECT_TRUE(ControlOf(kParamSideChainMonitor)->IsDisabled());

  // Setting the same value again leaves the tooltips off.
  Change(kParamTooltips, 0.0, kUI);
  EXPECT_FALSE(UI().TooltipsEnabled());
  Change(kParamTooltips, 1.0, kUI);
  EXPECT_TRUE(UI().TooltipsEnabled());

  const struct {
    int mode;
    int sideChain;
    bool routesDisabled;
    bool monitorDisabled;
  } cases[] = {{0, 0, true, true}, {5, 0, false, true}, {5, 1, false, false}, {3, 1, true, false}};
  // Among these cases, only mode 5 enables the five route controls. The side-chain monitor is
  // enabled only while side-chain is on.
  for (const auto& c : cases) {
    Change(kParamProcessingMode, c.mode, kHost);
    Change(kParamSideChainEnable, c.sideChain, kHost);
    for (int p = kParamRouteFirst; p < kParamRouteFirst + 5; ++p)
      EXPECT_EQ(ControlOf(p)->IsDisabled(), c.routesDisabled) << c.mode;
    EXPECT_EQ(ControlOf(kParamSideChainMonitor)->IsDisabled(), c.monitorDisabled) << c.sideChain;
  }
}

// Changes that arrive on another thread (VST 3 automation on the audio thread,
// a host's state thread) leave their editor updates for the next timer tick.
TEST_F(ParamChangeHandlerTest, ChangesOnOtherThreadsReachTheEditorAtTheNextTick) {
  SetCrossovers(200, 700, 2500, 8000);
  Change(kParamProcessingMode, 0.0, kUI);
  OpenEditor();
  ASSERT_TRUE(ControlOf(kParamRouteFirst)->IsDisabled());
  const double xover2Before = ControlOf(kParamXOver2)->GetValue();

  // Three changes on another thread: processing mode 5, crossover 2 to 100 (clamped to 200 + 1 =
  // 201), and tooltips off through a preset recall.
  std::thread([&] {
    plugin.GetParam(kParamProcessingMode)->SetPlainValue(5.0);
    plugin.OnParamChange(kParamProcessingMode, kHost, 0);
    plugin.GetParam(kParamXOver2)->SetPlainValue(100.0);
    plugin.OnParamChange(kParamXOver2, kHost, 0);
    plugin.GetParam(kParamTooltips)->SetPlainValue(0.0);
    plugin.OnParamChange(kParamTooltips, kPresetRecall, -1);
  }).join();

  // The mirrors change at once; the editor is not touched yet.
  EXPECT_EQ(plugin.settings.processingMode, 5);
  EXPECT_EQ(plugin.settings.crossoverHz[1], 201.0);
  EXPECT_EQ(plugin.tooltipsOn, 0);
  EXPECT_TRUE(ControlOf(kParamRouteFirst)->IsDisabled());
  EXPECT_EQ(ControlOf(kParamXOver2)->GetValue(), xover2Before);
  EXPECT_TRUE(UI().TooltipsEnabled());

  // A single tick brings the editor up to date: routes enabled, crossover 2's control at 201,
  // tooltips off.
  plugin.GetTimer().Fire();
  EXPECT_FALSE(ControlOf(kParamRouteFirst)->IsDisabled());
  EXPECT_NEAR(ControlOf(kParamXOver2)->GetValue(), Normalized(kParamXOver2, 201.0), 1e-12);
  EXPECT_FALSE(UI().TooltipsEnabled());
}

TEST_F(ParamChangeHandlerTest, SetParamFromPluginActsOnlyOnADifferentValue) {
  OpenEditor();
  // Only an answer to a person's edit in the editor is told as an edit.
  const struct {
    int form; // 0 plain, 1 normalised, 2 integer
    double value;
    bool changes;
    ParamSource cause;
  } cases[] = {
      {0, 2.0, true, kUI},     {0, 2.0, false, kUI},          {2, 2, false, kHost},
      {2, 3, true, kHost},     {1, 0.0, true, kPresetRecall}, {1, 0.0, false, kUI},
      {0, 0.0, false, kReset},
  };
  // The cases build on one another. Plain 2.0 changes the value; the next 2.0 and integer 2 do
  // not; integer 3 does; normalised 0.0 sets plain 0; the next normalised 0.0 and plain 0.0 do
  // not.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.form << " " << c.value);
    plugin.hostTold.clear();
    plugin.hostToldAsEdit.clear();
    plugin.handlerCalls = 0;
    if (c.form == 0) plugin.SetParamFromPlugin(kParamMonitorPlacement, c.value, false, c.cause);
    if (c.form == 1) plugin.SetParamFromPlugin(kParamMonitorPlacement, c.value, true, c.cause);
    if (c.form == 2)
      plugin.SetParamFromPlugin(kParamMonitorPlacement, static_cast<int>(c.value), c.cause);
    // Normalised 0.0 is expected to map to plain 0.0 for this parameter.
    const double plain = c.form == 1 ? 0.0 : c.value;
    EXPECT_EQ(Value(kParamMonitorPlacement), plain);
    EXPECT_EQ(ControlOf(kParamMonitorPlacement)->GetValue(),
              Normalized(kParamMonitorPlacement, plain));
    EXPECT_EQ(plugin.hostTold.size(), c.changes ? 1u : 0u);
    if (c.changes) {
      EXPECT_EQ(plugin.hostToldAsEdit, std::vector<bool>{c.cause == kUI});
    }
    // SetParamFromPlugin updates the parameter, the control and the host, but it never calls the
    // handler, so the mirror stays at 0.
    EXPECT_EQ(plugin.handlerCalls, 0);
    EXPECT_EQ(plugin.settings.monitorPlacement, 0); // the mirror is the handler's business
  }
}

} // namespace
