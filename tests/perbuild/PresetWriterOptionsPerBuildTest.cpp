// The preset writer's options of the AAX build: the free-text "Data" element
// and the filter of the written parameters. The other builds have neither.

#include "state/PresetFile.h"
#include "state/StateTestPlugin.h"
#include "support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Gives an empty string when the file cannot be opened, so a missing file fails the find checks
  // instead of throwing.
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(PresetFileDataPerBuild, DataElementOnlyInTheAaxBuild) {
  ScopedTempFolder temp;
  StateTestPlugin plugin;
  std::string data = "untouched";
  std::string name;
#if defined(VANTO_BUILD_AAX)
  // The writer must escape the brackets as entities, and the loader below must undo that.
  ASSERT_TRUE(SaveDefaultPreset(plugin, temp.str(), false, true, "free <text>"));
  const std::string file = ReadFile(DefaultPresetPath(temp.str()));
  EXPECT_NE(file.find("    <PluginVersion>v2.7.7</PluginVersion>\n"
                      "    <Data>free &lt;text&gt;</Data>\n"
                      "    <Preset name=\"Init\">"),
            std::string::npos);
  ASSERT_TRUE(
      _LoadPresetXML(plugin, DefaultPresetPath(temp.str()), name, true, false, false, true, &data));
  EXPECT_EQ(data, "free <text>");

  // Without the flag nothing is written or read.
  ASSERT_TRUE(SaveDefaultPreset(plugin, temp.str(), false, false, "free"));
  EXPECT_EQ(ReadFile(DefaultPresetPath(temp.str())).find("<Data>"), std::string::npos);
  // Reset so an unchanged value shows the load took nothing from a file without the element.
  data = "untouched";
  ASSERT_TRUE(
      _LoadPresetXML(plugin, DefaultPresetPath(temp.str()), name, true, false, false, true, &data));
  EXPECT_EQ(data, "untouched");
#else
  ASSERT_TRUE(SaveDefaultPreset(plugin, temp.str(), false, true, "free"));
  EXPECT_EQ(ReadFile(DefaultPresetPath(temp.str())).find("<Data>"), std::string::npos);

  // A file that carries the element is read, but the text is not taken.
  std::string withData = ReadFile(DefaultPresetPath(temp.str()));
  // Placed just before the preset element, where the AAX writer would write it.
  withData.insert(withData.find("    <Preset"), "    <Data>free</Data>\n");
  std::ofstream(DefaultPresetPath(temp.str()), std::ios::binary) << withData;
  ASSERT_TRUE(
      _LoadPresetXML(plugin, DefaultPresetPath(temp.str()), name, true, false, false, true, &data));
  EXPECT_EQ(data, "untouched");
#endif
}

TEST(PresetFilterPerBuild, OnlyTheAaxWriterLimitsTheWrittenParameters) {
  ScopedTempFolder temp;
  const std::string path = DefaultPresetPath(temp.str());
  // Both lists end with an entry of null name and index -1; "m" and "f" name the Mode and Freq
  // parameters by index.
  const ParamFilterEntry modeAndFreq[] = {{"m", StateTestPlugin::kMode, 0, ""},
                                          {"f", StateTestPlugin::kFreq, 0, ""},
                                          {nullptr, -1, 0, nullptr}};
  // The writer compares indices only: a first entry of -2 names no parameter.
  const ParamFilterEntry byFlag[] = {{"all", -2, 0, ""}, {nullptr, -1, 0, nullptr}};
#if defined(VANTO_BUILD_AAX)
  // Picks the expected outcome per build: only the AAX build filters at all.
  const bool filters = true;
#else
  const bool filters = false;
#endif
  const std::vector<std::string> all{"Gain", "Mode", "Switch", "Freq"};
  // Under AAX the list writes just Mode and Freq, in parameter order; elsewhere all four
  // parameters are written.
  const std::vector<std::string> listed = filters ? std::vector<std::string>{"Mode", "Freq"} : all;
  // Under AAX a missing list, or one naming no index, writes no parameter at all.
  const std::vector<std::string> none = filters ? std::vector<std::string>{} : all;
  struct Case {
    const char* what;
    const ParamFilterEntry* filter;
    bool usePresetFilter;
    bool useFilter;
    std::vector<std::string> written;
  };
  // Filtering needs all three: a list set on the plugin, its usePresetFilter on, and the writer's
  // third argument; with either flag off all four are written.
  const Case cases[] = {
      {"filter in use", modeAndFreq, true, true, listed},
      {"writer not asked to filter", modeAndFreq, true, false, all},
      {"filter not in use", modeAndFreq, false, true, all},
      {"no list", nullptr, true, true, none},
      {"list by flag", byFlag, true, true, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh plugin per case, so one case's filter settings cannot carry into the next.
    StateTestPlugin plugin;
    plugin.presetFilter = c.filter;
    plugin.usePresetFilter = c.usePresetFilter;
    ASSERT_TRUE(SaveDefaultPreset(plugin, temp.str(), c.useFilter));
    const std::string file = ReadFile(path);
    std::vector<std::string> written;
    // Names are looked up in the fixed order of all, so written is comparable to the expected
    // vectors element by element.
    for (const std::string& name : all)
      if (file.find("<Param name=\"" + name + "\"") != std::string::npos) written.push_back(name);
    EXPECT_EQ(written, c.written);
    // The rest of the document stays whole and readable.
    std::string name;
    // Loading is expected to fail exactly when no parameter was written, and to succeed otherwise.
    EXPECT_EQ(_LoadPresetXML(plugin, path, name, false, true, false), !c.written.empty());
    // The preset element is written even when no parameter is, so the document around it stays
    // whole.
    EXPECT_NE(file.find("<Preset name=\"Init\">"), std::string::npos);
  }
}

} // namespace
