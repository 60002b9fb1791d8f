// The parameter descriptions that the LV2 and CLAP layers hand their hosts.

#include "framework/HostParamInfo.h"
#include "core/VANTOnogpu.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Unit = HostParamInfo::Unit;

// Symbols are lower case, with runs of spaces and punctuation joined into one underscore and
// trimmed at both ends. So "Gain (dB)" gives gain_db. A leading digit gets "p_", and a name with
// no letters or digits becomes "param".
TEST(HostParamInfo, SymbolsAreIdentifiersMadeFromTheName) {
  const std::pair<const char*, const char*> cases[] = {
      {"XOver1 Freq.", "xover1_freq"},
      {"ByPass Off/On", "bypass_off_on"},
      {"CH Route 5", "ch_route_5"},
      {"  Enable side chain ", "enable_side_chain"},
      {"1st Band", "p_1st_band"},
      {"--", "param"},
      {"", "param"},
      {"Gain (dB)", "gain_db"}};
  for (const auto& [name, symbol] : cases) EXPECT_EQ(HostParamSymbol(name), symbol) << name;
}

// Checks a sample of parameters against what hosts should be told: range, default, step count,
// list flag, unit and log scaling.
TEST(HostParamInfo, DescribesThePluginParametersAsHostsShouldSeeThem) {
  VANTOnogpu plugin{InstanceInfo{}};
  const std::vector<HostParamInfo> infos = DescribeHostParams(plugin);
  ASSERT_EQ(static_cast<int>(infos.size()), kNumParams);

  struct Case {
    int index;
    const char* symbol;
    bool automatable;
    double min, max, def;
    int steps;
    bool list;
    Unit unit;
    bool logarithmic;
  };
  const Case cases[] = {
      {kParamGuiScale, "gui_scale", false, 0.5, 3.0, 1.0, 0, false, Unit::None, false},
      {kParamTooltips, "toggle_tooltips", false, 0, 1, 1, 1, true, Unit::None, false},
      {kParamProcessingMode, "processing_mode", true, 0, 5, 0, 5, true, Unit::None, false},
      {kParamXOver1, "xover1_freq", true, 10, 22000, 200, 0, false, Unit::Hertz, true},
      {kParamXOver4, "xover4_freq", true, 10, 22000, 8000, 0, false, Unit::Hertz, true},
      {kParamDimDb, "dim_val", true, -60, 0, -18, 0, false, Unit::Decibel, false},
      {kParamOutputVolume, "output_volume", true, -24, 24, 0, 0, false, Unit::Decibel, false},
      {kParamRouteFirst + 4, "ch_route_5", true, 0, 4, 0, 4, true, Unit::None, false},
      {kParamKeyboardControl, "enable_keyboard_control", false, 0, 1, 0, 1, true, Unit::None,
       false},
      {kParamOnlineUpdateCheck, "online_update_check", false, 0, 1, 1, 1, true, Unit::None, false},
  };
  for (const Case& c : cases) {
    const HostParamInfo& info = infos[static_cast<size_t>(c.index)];
    SCOPED_TRACE(info.name);
    EXPECT_EQ(info.index, c.index);
    EXPECT_EQ(info.symbol, c.symbol);
    EXPECT_EQ(info.automatable, c.automatable);
    EXPECT_DOUBLE_EQ(info.minValue, c.min);
    EXPECT_DOUBLE_EQ(info.maxValue, c.max);
    EXPECT_DOUBLE_EQ(info.defaultValue, c.def);
    EXPECT_EQ(info.stepCount, c.steps);
    // A parameter counts as integer exactly when it has steps. Processing mode, from 0 to 5, has 5
    // steps.
    EXPECT_EQ(info.integer, c.steps > 0);
    EXPECT_EQ(info.isList, c.list);
    EXPECT_EQ(info.unit, c.unit);
    EXPECT_EQ(info.logarithmic, c.logarithmic);
  }

  // A list carries its display texts value by value.
  const HostParamInfo& mode = infos[kParamProcessingMode];
  // Six texts for the values 0 to 5, each paired with its plain value.
  ASSERT_EQ(mode.valueTexts.size(), 6u);
  EXPECT_EQ(mode.valueTexts[3], (std::pair<double, std::string>{3.0, "Mid/Sum"}));
  EXPECT_EQ(mode.valueTexts[5], (std::pair<double, std::string>{5.0, "MultiChannel"}));

  // Symbols are unique; the editor settings are the four parameters kept out of automation.
  std::set<std::string> symbols;
  int automatable = 0;
  for (const HostParamInfo& info : infos) {
    EXPECT_TRUE(symbols.insert(info.symbol).second) << info.symbol;
    automatable += info.automatable ? 1 : 0;
  }
  // Every parameter is counted here. In the sample, gui scale, tooltips, keyboard control and
  // online update check are the non-automatable ones, and the total says they are the only four.
  EXPECT_EQ(automatable, kNumParams - 4);
}

// Both names reduce to "mute". The later one in index order gets "_2", so symbols stay unique.
TEST(HostParamInfo, RepeatedSymbolsAreNumbered) {
  VANTOnogpu plugin{InstanceInfo{}};
  // Two parameters renamed alike.
  plugin.GetParam(kParamMuteFirst)
      ->DefineChoice("Mute", 0, 2, "", IParam::SnapToStep, "", {"Off", "On"});
  plugin.GetParam(kParamMuteFirst + 1)
      ->DefineChoice("mute!", 0, 2, "", IParam::SnapToStep, "", {"Off", "On"});
  const std::vector<HostParamInfo> infos = DescribeHostParams(plugin);
  EXPECT_EQ(infos[kParamMuteFirst].symbol, "mute");
  EXPECT_EQ(infos[kParamMuteFirst + 1].symbol, "mute_2");
}

} // namespace
