// A fresh instance of every build holds the 34 host parameters with their
// names, groups, ranges, steps, flags, defaults, host-facing normalised
// defaults and display texts, and the editor's extra parameter.

#include "core/VANTOnogpu.h"
#include "support/ScopedDataHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Short names for the two flags so each row of the table fits.
constexpr int kNA = IParam::NotAutomatable;
constexpr int kSnap = IParam::SnapToStep;

// One expected host parameter. The index is its host index, and texts is empty for float
// parameters. Value text i must come back with the value i.
struct ParamRow {
  int index;
  const char* name;
  IParam::ParamType type;
  double min, max, step;
  const char* unit;
  const char* group;
  int flags;
  double defaultValue;
  const char* defaultDisplay;
  std::vector<const char*> texts;
};

const std::vector<const char*> kOffOn = {"Off", "On"};
const std::vector<const char*> kRoutes = {"0: 1-2", "1: 3-4", "2: 5-6", "3: 7-8", "4: 9-10"};

// Built once on first call and shared by every test. Rows run in index order, and there must be
// exactly kNumParams of them. Only the GUI-group rows 0, 1, 29 and 31 carry NotAutomatable, and
// every enum row carries SnapToStep.
const std::vector<ParamRow>& Table() {
  static const std::vector<ParamRow> rows = {
      {0, "GUI Scale", IParam::kTypeFloat, 0.5, 3.0, 0.01, "", "GUI", kNA, 1.0, "1.00", {}},
      {1, "Toggle Tooltips", IParam::kTypeEnum, 0, 1, 1, "", "GUI", kNA | kSnap, 1, "On", kOffOn},
      {2,
       "ByPass Off/On",
       IParam::kTypeEnum,
       0,
       1,
       1,
       "",
       "Processing",
       kSnap,
       0,
       "Off",
       {"Off", "In"}},
      {3,
       "Processing Mode",
       IParam::kTypeEnum,
       0,
       5,
       1,
       "",
       "Processing",
       kSnap,
       0,
       "Stereo",
       {"Stereo", "Left", "Right", "Mid/Sum", "Side/Diff", "MultiChannel"}},
      {4, "XOver1 Freq.", IParam::kTypeFloat, 10, 22000, 1, "Hz", "Processing", 0, 200, "200", {}},
      {5, "XOver2 Freq.", IParam::kTypeFloat, 10, 22000, 1, "Hz", "Processing", 0, 700, "700", {}},
      {6,
       "XOver3 Freq.",
       IParam::kTypeFloat,
       10,
       22000,
       1,
       "Hz",
       "Processing",
       0,
       2500,
       "2500",
       {}},
      {7,
       "XOver4 Freq.",
       IParam::kTypeFloat,
       10,
       22000,
       1,
       "Hz",
       "Processing",
       0,
       8000,
       "8000",
       {}},
      {8,
       "Filter Slope",
       IParam::kTypeEnum,
       0,
       1,
       1,
       "",
       "Processing",
       kSnap,
       0,
       "24 dB/Oct",
       {"24 dB/Oct", "48 dB/Oct"}},
      {9, "LF Mute", IParam::kTypeEnum, 0, 1, 1, "", "Band LF", kSnap, 0, "Off", kOffOn},
      {10, "LMF Mute", IParam::kTypeEnum, 0, 1, 1, "", "Band LMF", kSnap, 0, "Off", kOffOn},
      {11, "MF Mute", IParam::kTypeEnum, 0, 1, 1, "", "Band MF", kSnap, 0, "Off", kOffOn},
      {12, "HMF Mute", IParam::kTypeEnum, 0, 1, 1, "", "Band HMF", kSnap, 0, "Off", kOffOn},
      {13, "HF Mute", IParam::kTypeEnum, 0, 1, 1, "", "Band HF", kSnap, 0, "Off", kOffOn},
      {14, "LF Solo", IParam::kTypeEnum, 0, 1, 1, "", "Band LF", kSnap, 0, "Off", kOffOn},
      {15, "LMF Solo", IParam::kTypeEnum, 0, 1, 1, "", "Band LMF", kSnap, 0, "Off", kOffOn},
      {16, "MF Solo", IParam::kTypeEnum, 0, 1, 1, "", "Band MF", kSnap, 0, "Off", kOffOn},
      {17, "HMF Solo", IParam::kTypeEnum, 0, 1, 1, "", "Band HMF", kSnap, 0, "Off", kOffOn},
      {18, "HF Solo", IParam::kTypeEnum, 0, 1, 1, "", "Band HF", kSnap, 0, "Off", kOffOn},
      {19,
       "Monitor Mode",
       IParam::kTypeEnum,
       0,
       4,
       1,
       "",
       "Processing",
       kSnap,
       0,
       "Stereo",
       {"Stereo", "Left", "Right", "Mid/Sum", "Side/Diff"}},
      {20, "Dim Off/On", IParam::kTypeEnum, 0, 1, 1, "", "Processing", kSnap, 0, "Off", kOffOn},
      {21, "Dim Val", IParam::kTypeFloat, -60, 0, 0.1, "dB", "Processing", 0, -18, "-18.0", {}},
      {22, "Output Volume", IParam::kTypeFloat, -24, 24, 0.5, "dB", "Processing", 0, 0, "0.0", {}},
      {23,
       "Monitor Placement",
       IParam::kTypeEnum,
       0,
       3,
       1,
       "",
       "Processing",
       kSnap,
       0,
       "Off",
       {"Off", "Center", "Left", "Right"}},
      {24, "CH Route 1", IParam::kTypeEnum, 0, 4, 1, "", "Processing", kSnap, 0, "0: 1-2", kRoutes},
      {25, "CH Route 2", IParam::kTypeEnum, 0, 4, 1, "", "Processing", kSnap, 0, "0: 1-2", kRoutes},
      {26, "CH Route 3", IParam::kTypeEnum, 0, 4, 1, "", "Processing", kSnap, 0, "0: 1-2", kRoutes},
      {27, "CH Route 4", IParam::kTypeEnum, 0, 4, 1, "", "Processing", kSnap, 0, "0: 1-2", kRoutes},
      {28, "CH Route 5", IParam::kTypeEnum, 0, 4, 1, "", "Processing", kSnap, 0, "0: 1-2", kRoutes},
      {29, "Enable Keyboard Control", IParam::kTypeEnum, 0, 1, 1, "", "GUI", kNA | kSnap, 0, "Off",
       kOffOn},
      {30, "Swap Left/Right", IParam::kTypeEnum, 0, 1, 1, "", "Processing", kSnap, 0, "Off",
       kOffOn},
      {31, "Online Update Check", IParam::kTypeEnum, 0, 1, 1, "", "GUI", kNA | kSnap, 1, "On",
       kOffOn},
      {32, "Enable side chain", IParam::kTypeEnum, 0, 1, 1, "", "Processing", kSnap, 0, "Off",
       kOffOn},
      {33, "Monitor side chain", IParam::kTypeEnum, 0, 1, 1, "", "Processing", kSnap, 0, "Off",
       kOffOn},
  };
  return rows;
}

class ParameterTableTest : public ::testing::Test {
protected:
  // Declared before the plugin so the scoped data home exists while the instance is created, and
  // outlives it on destruction.
  ScopedDataHome dataHome;
  // Each test gets its own fresh instance with default InstanceInfo, owned by the fixture.
  std::unique_ptr<VANTOnogpu> plugin{CreatePluginInstance(InstanceInfo{})};
};

TEST_F(ParameterTableTest, HostParametersMatchTheTable) {
  // Both counts are asserted first so the GetParam indices in the loop stay in range.
  ASSERT_EQ(plugin->NParams(), kNumParams);
  ASSERT_EQ(Table().size(), static_cast<size_t>(kNumParams));
  for (const ParamRow& row : Table()) {
    SCOPED_TRACE(row.name);
    const IParam* p = plugin->GetParam(row.index);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->GetParamName(), row.name);
    EXPECT_EQ(p->Type(), row.type);
    EXPECT_EQ(p->MinValue(), row.min);
    EXPECT_EQ(p->MaxValue(), row.max);
    EXPECT_EQ(p->Step(), row.step);
    EXPECT_STREQ(p->GetUnitLabel(), row.unit);
    EXPECT_STREQ(p->GetParamGroupName(), row.group);
    // The flags are compared for equality, so any extra flag on a parameter fails too.
    EXPECT_EQ(p->Flags(), row.flags);
    EXPECT_EQ(p->Unit(), IParam::kUnitCustom);
    EXPECT_EQ(p->DefaultValue(), row.defaultValue);
    EXPECT_EQ(p->Value(), row.defaultValue);
    std::string shown;
    // The default is formatted with display texts on, so enum rows show their text, e.g. "24
    // dB/Oct", and float rows their number at the step's precision.
    p->FormatParamDisplay(p->Value(), false, shown, true);
    EXPECT_EQ(shown, row.defaultDisplay);
    ASSERT_EQ(p->CountValueTexts(), static_cast<int>(row.texts.size()));
    for (size_t i = 0; i < row.texts.size(); ++i) {
      // -1 is never a text index, so a call that leaves value unset fails the check below.
      double value = -1;
      EXPECT_STREQ(p->GetValueTextAt(static_cast<int>(i), &value), row.texts[i]);
      EXPECT_EQ(value, static_cast<double>(i));
    }
  }
}

TEST_F(ParameterTableTest, HostSeesTheseNormalisedDefaults) {
  auto normalizedDefault = [&](int idx) {
    const IParam* p = plugin->GetParam(idx);
    return p->NormalizeValue(p->DefaultValue());
  };
  // Linear ranges: GUI Scale (1.0 - 0.5) / 2.5 = 0.2, Dim Val (-18 + 60) / 60 = 0.7, Output Volume
  // (0 + 24) / 48 = 0.5.
  EXPECT_DOUBLE_EQ(normalizedDefault(kParamGuiScale), 0.2);
  EXPECT_DOUBLE_EQ(normalizedDefault(kParamDimDb), 0.7);
  EXPECT_DOUBLE_EQ(normalizedDefault(kParamOutputVolume), 0.5);
  // Fourth roots of the default's place in the range: (200 - 10) / 21990 = 0.00864, whose fourth
  // root is 0.3049, and 700 gives 0.4209.
  const double crossovers[4] = {0.3049, 0.4209, 0.5801, 0.7764};
  for (int k = 0; k < 4; ++k)
    EXPECT_NEAR(normalizedDefault(kParamXOver1 + k), crossovers[k], 5e-5) << k;
  EXPECT_DOUBLE_EQ(normalizedDefault(kParamTooltips), 1.0);
  // Enums normalise linearly over their choices: choice 2 of 0..5 is 0.4.
  EXPECT_DOUBLE_EQ(plugin->GetParam(kParamProcessingMode)->NormalizeValue(2), 2.0 / 5.0);
}

TEST_F(ParameterTableTest, CrossoversUseAFourthPowerCurve) {
  const IParam* p = plugin->GetParam(kParamXOver2);
  // 21990 is the range width, 22000 - 10.
  EXPECT_DOUBLE_EQ(p->NormalizeValue(1000.0), std::pow((1000.0 - 10.0) / 21990.0, 0.25));
}

TEST_F(ParameterTableTest, ExtraParameterIsFixedGuiScaleAndNotAHostParameter) {
  ASSERT_EQ(plugin->extraParams.size(), 1u);
  EXPECT_EQ(plugin->extraParamBase, ActionFixedScale);
  const IParam& fixed = *plugin->extraParams[0];
  EXPECT_STREQ(fixed.GetParamName(), "Fixed GUI Scale");
  EXPECT_EQ(fixed.Value(), 2.0);
  // Eleven choices from 50% to 300% in 25% steps. Text "100%" parses to choice 2, not to a factor.
  EXPECT_EQ(fixed.CountValueTexts(), 11);
  EXPECT_STREQ(fixed.GetValueTextAt(0), "50%");
  EXPECT_STREQ(fixed.GetValueTextAt(10), "300%");
  EXPECT_EQ(fixed.ParseParamText("100%"), 2.0);
  // Bypass parses its own value text "In" to 1.
  EXPECT_EQ(plugin->GetParam(kParamBypass)->ParseParamText("In"), 1.0);
  // The extra parameter must not also appear among the host parameters under its name.
  for (int i = 0; i < plugin->NParams(); ++i)
    EXPECT_STRNE(plugin->GetParam(i)->GetParamName(), "Fixed GUI Scale");
}

TEST_F(ParameterTableTest, FixedScaleFactorMapsChoicesToScales) {
  const struct {
    int choice;
    double scale;
  } cases[] = {{0, 0.5},  {1, 0.75}, {2, 1.0},  {5, 1.75}, {9, 2.75},
               {10, 3.0}, {11, 1.0}, {-1, 1.0}, {-7, 1.0}};
  for (const auto& c : cases) EXPECT_EQ(plugin->FixedScaleFactor(c.choice), c.scale) << c.choice;
}

// The plugin's settings mirror the parameters from construction on. Each band gain is 1.0, which
// matches every mute being off.
TEST_F(ParameterTableTest, MirrorsStartAtTheParameterDefaults) {
  const MonitorSettings& s = plugin->settings;
  EXPECT_EQ(s.dimDb, -18.0);
  EXPECT_EQ(s.crossoverHz[0], 200.0);
  EXPECT_EQ(s.crossoverHz[3], 8000.0);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(s.bandGain[k], 1.0);
  EXPECT_EQ(plugin->guiScale, 1.0);
  EXPECT_EQ(plugin->tooltipsOn, 1);
  EXPECT_EQ(plugin->onlineUpdateCheck, 1);
}

TEST_F(ParameterTableTest, ResetMirrorDefaultsKeepsTheSideChainSwitches) {
  MonitorSettings& s = plugin->settings;
  s.dimDb = -3.0;
  s.processingMode = 5;
  s.crossoverHz[1] = 900.0;
  s.bandGain[2] = 0.0;
  s.sideChainEnabled = 1;
  s.sideChainMonitor = 1;
  // Every mirrored value returns to its parameter default except both side-chain switches, which
  // keep the 1 set above.
  plugin->ResetMirrorDefaults();
  EXPECT_EQ(s.dimDb, -18.0);
  EXPECT_EQ(s.processingMode, 0);
  EXPECT_EQ(s.crossoverHz[1], 700.0);
  EXPECT_EQ(s.bandGain[2], 1.0);
  EXPECT_EQ(s.sideChainEnabled, 1);
  EXPECT_EQ(s.sideChainMonitor, 1);
}

} // namespace
