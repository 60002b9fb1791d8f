// The free-text "Data" element of preset files exists in the AAX build only.

#include "state/PresetFile.h"
#include "state/StateTestPlugin.h"
#include "support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Reads the file as raw bytes; a file that cannot be opened gives an empty string, so the find
// checks below then see no match.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(PresetFileDataPerBuild, DataElementOnlyInTheAaxBuild) {
  ScopedTempFolder temp;
  StateTestPlugin plugin;
  std::string data = "untouched";
  std::string name;
#if defined(VANTO_BUILD_AAX)
  // The fourth argument turns the element on; the text holds angle brackets so the check below can
  // see them written as entities.
  ASSERT_TRUE(SaveDefaultPreset(plugin, temp.str(), false, true, "free <text>"));
  const std::string file = ReadFile(DefaultPresetPath(temp.str()));
  // The whole three-line run pins the element between the version line and the preset element,
  // four spaces in, not merely somewhere in the file.
  EXPECT_NE(file.find("    <PluginVersion>v2.7.7</PluginVersion>\n"
                      "    <Data>free &lt;text&gt;</Data>\n"
                      "    <Preset name=\"Init\">"),
            std::string::npos);
  // The last two arguments ask the loader for the text and give it where to put it; it must come
  // back unescaped.
  ASSERT_TRUE(
      _LoadPresetXML(plugin, DefaultPresetPath(temp.str()), name, true, false, false, true, &data));
  EXPECT_EQ(data, "free <text>");

  // Without the flag nothing is written or read.
  ASSERT_TRUE(SaveDefaultPreset(plugin, temp.str(), false, false, "free"));
  EXPECT_EQ(ReadFile(DefaultPresetPath(temp.str())).find("<Data>"), std::string::npos);
  // Reset so that an unchanged value shows the loader wrote nothing.
  data = "untouched";
  ASSERT_TRUE(
      _LoadPresetXML(plugin, DefaultPresetPath(temp.str()), name, true, false, false, true, &data));
  EXPECT_EQ(data, "untouched");
#else
  ASSERT_TRUE(SaveDefaultPreset(plugin, temp.str(), false, true, "free"));
  EXPECT_EQ(ReadFile(DefaultPresetPath(temp.str())).find("<Data>"), std::string::npos);

  // A file that carries the element is read, but the text is not taken.
  std::string withData = ReadFile(DefaultPresetPath(temp.str()));
  // Inserts the element where the AAX writer puts it, just before the preset element, so this
  // build's loader meets the same layout.
  withData.insert(withData.find("    <Preset"), "    <Data>free</Data>\n");
  // The temporary stream is flushed and closed at the end of this statement, before the load below
  // opens the file.
  std::ofstream(DefaultPresetPath(temp.str()), std::ios::binary) << withData;
  ASSERT_TRUE(
      _LoadPresetXML(plugin, DefaultPresetPath(temp.str()), name, true, false, false, true, &data));
  EXPECT_EQ(data, "untouched");
#endif
}

} // namespace
