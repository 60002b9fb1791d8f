/*
 * Tests reading and writing preset files with StateTestPlugin; kInitFile is the exact text the
 * writer prints for the values -3.5, 2, 1 and 440. Each test puts bytes into its own temporary
 * folder, then calls the save helpers, _LoadPresetXML with its flags for storing as current,
 * validating only and using the preset filter, or LoadPresetXML2ParamArray, which fills a caller's
 * array instead of the parameters. The recorded changes show whether a load went through the
 * recall path that reports each parameter. The rejected-file cases check that values, slot 0 and
 * reports stay as they were, unless reading had already begun.
 */
#include "state/PresetFile.h"

#include "framework/PlatformFiles.h"

#include "state/PresetBuilders.h"

#include "state/StateTestPlugin.h"
#include "support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Four-space indentation, values printed with "%f", a final newline and no byte-order mark: the
// save tests compare against this text byte for byte.
const std::string kInitFile = "<?xml version=\"1.0\" ?>\n"
                              "<PresetXMLTree version=\"1\">\n"
                              "    <PluginVendor>Marlowtone</PluginVendor>\n"
                              "    <PluginName>VANTOnogpu</PluginName>\n"
                              "    <PluginVersion>v2.7.7</PluginVersion>\n"
                              "    <Preset name=\"Init\">\n"
                              "        <Parameter>\n"
                              "            <Param name=\"Gain\" val=\"-3.500000\" />\n"
                              "            <Param name=\"Mode\" val=\"2.000000\" />\n"
                              "            <Param name=\"Switch\" val=\"1.000000\" />\n"
                              "            <Param name=\"Freq\" val=\"440.000000\" />\n"
                              "        </Parameter>\n"
                              "    </Preset>\n"
                              "</PresetXMLTree>\n";

// In parameter order Gain, Mode, Switch, Freq: the plug-in's defaults, then the values kInitFile
// holds.
const std::vector<double> kDefaults{0.0, 1.0, 0.0, 200.0};
const std::vector<double> kFileValues{-3.5, 2.0, 1.0, 440.0};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Replaces only the first match. A missing pattern fails the test and the text is returned
// unchanged, so a mistyped case cannot pass as an unchanged file.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class PresetFileTest : public ::testing::Test {
protected:
  ScopedTempFolder temp;
  // temp is declared before path, so it already exists when path is built from it;
  // DefaultPresetPath must produce exactly this string.
  std::string path = temp.str() + kPathSeparator + "default.mtp";
  StateTestPlugin plugin;

  // Reads the file with storeAsCurrent set; returns whether it was accepted.
  bool Load(StateTestPlugin& target, const std::string& file) {
    std::string name;
    return _LoadPresetXML(target, file, name, true, false, false);
  }
};

TEST_F(PresetFileTest, DefaultFileIsThePrintedDocumentWithoutMark) {
  EXPECT_EQ(DefaultPresetPath(temp.str()), path);
  plugin.SetValues(-3.5, 2, 1, 440);
  ASSERT_TRUE(SaveDefaultPreset(plugin, temp.str()));
  const std::string first = ReadFile(path);
  EXPECT_EQ(first, kInitFile);

  ASSERT_TRUE(SaveDefaultPreset(plugin, temp.str()));
  EXPECT_EQ(ReadFile(path), first);
}

TEST_F(PresetFileTest, WriteFailsWhenTheFileCannotBeCreated) {
  // Saving fails into a folder that does not exist, and also when the target path is a folder.
  EXPECT_FALSE(SaveDefaultPreset(plugin, temp.str() + "/missing"));
  EXPECT_FALSE(SavePresetXMLFile(plugin, temp.str(), "x")); // a folder
}

TEST_F(PresetFileTest, StoreAsCurrentSetsValuesAndSlotZeroWithoutReports) {
  WriteFile(path, Replaced(kInitFile, "\"Init\"", "\"Loud\""));
  // Loading the default file as current sets the values without any OnParamChange reports. Slot 0
  // takes the file's preset name and a chunk holding the file's values.
  ASSERT_TRUE(LoadDefaultPreset(plugin, temp.str()));
  EXPECT_EQ(plugin.Values(), kFileValues);
  EXPECT_TRUE(plugin.changes.empty());

  const PresetRecord& slot0 = *plugin.GetPreset(0);
  EXPECT_EQ(slot0.name, "Loud");
  StateTestPlugin reader;
  EXPECT_EQ(reader.UnserializeStateChunk(slot0.chunk, 0), slot0.chunk.Size());
  EXPECT_EQ(reader.Values(), kFileValues);
}

TEST_F(PresetFileTest, PlainLoadRecallsThroughTheCurrentPreset) {
  // A plain load goes through slot 0 and recalls it. Each of the four parameters is therefore
  // reported once, in index order, as a preset recall, and slot 0 takes the file's name.
  BuildInitPreset(plugin); // as the plug-in has it: slot 0 holds "Init"
  WriteFile(path, Replaced(kInitFile, "\"Init\"", "\"Loud\""));
  std::string name;
  ASSERT_TRUE(_LoadPresetXML(plugin, path, name, false, false, false));
  EXPECT_EQ(name, "Loud");
  EXPECT_EQ(plugin.Values(), kFileValues);
  ASSERT_EQ(plugin.changes.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(plugin.changes[static_cast<size_t>(i)].first, i);
    EXPECT_EQ(plugin.changes[static_cast<size_t>(i)].second, kPresetRecall);
  }
  EXPECT_EQ(plugin.GetPreset(0)->name, "Loud");
}

TEST_F(PresetFileTest, ValidateOnlySetsNothing) {
  WriteFile(path, kInitFile);
  std::string name;
  // Validating returns true and the name, but sets no value, reports nothing and leaves slot 0
  // uninitialized.
  EXPECT_TRUE(_LoadPresetXML(plugin, path, name, false, true, false));
  EXPECT_EQ(name, "Init");
  EXPECT_EQ(plugin.Values(), kDefaults);
  EXPECT_TRUE(plugin.changes.empty());
  EXPECT_FALSE(plugin.GetPreset(0)->initialized);
}

struct RejectedFile {
  const char* what;
  std::string bytes;
  std::vector<double> values; // after the attempt
};

TEST_F(PresetFileTest, RejectedFilesChangeNothingOrKeepTheEarlierValues) {
  const std::string gain = "<Param name=\"Gain\" val=\"-3.500000\" />";
  const std::string mode = "<Param name=\"Mode\" val=\"2.000000\" />";
  // Each case differs from kInitFile in one point. The header needs the exact plug-in name and
  // vendor and a version element, "name" must be the Preset element's first attribute, and a Param
  // must be the first child of the Parameter element. In "broken list" Gain has already been
  // applied when the misnamed Mode element is met, so -3.5 stays.
  const RejectedFile cases[] = {
      {"byte-order mark", "\xEF\xBB\xBF" + kInitFile, kDefaults},
      {"name one byte off", Replaced(kInitFile, ">VANTOnogpu<", ">VANTOnogpv<"), kDefaults},
      {"name longer", Replaced(kInitFile, ">VANTOnogpu<", ">VANTOnogpu2<"), kDefaults},
      {"name shorter", Replaced(kInitFile, ">VANTOnogpu<", ">VANTOnogp<"), kDefaults},
      {"other vendor", Replaced(kInitFile, ">Marlowtone<", ">Other<"), kDefaults},
      {"no version", Replaced(kInitFile, "<PluginVersion>v2.7.7</PluginVersion>", ""), kDefaults},
      {"name not first", Replaced(kInitFile, "<Preset name", "<Preset x=\"1\" name"), kDefaults},
      {"no parameter element",
       kInitFile.substr(0, kInitFile.find("<Parameter>")) + "<Parameter />" +
           kInitFile.substr(kInitFile.find("</Parameter>") + 12),
       kDefaults},
      {"comment before the first param", Replaced(kInitFile, gain, "<!-- c -->" + gain), kDefaults},
      {"text before the first param", Replaced(kInitFile, gain, "text" + gain), kDefaults},
      {"broken list",
       Replaced(kInitFile, mode, "<Params name=\"Mode\" val=\"2\" />"),
       {-3.5, 1.0, 0.0, 200.0}},
      {"not XML", "<PresetXMLTree", kDefaults},
      {"empty", "", kDefaults},
  };
  for (const RejectedFile& c : cases) {
    SCOPED_TRACE(c.what);
    StateTestPlugin target;
    WriteFile(path, c.bytes);
    EXPECT_FALSE(Load(target, path));
    EXPECT_EQ(target.Values(), c.values);
    EXPECT_FALSE(target.GetPreset(0)->initialized); // the current preset keeps its state
    EXPECT_TRUE(target.changes.empty());
    // The validating and the array readers refuse the same files.
    std::string name;
    std::vector<double> values(4, 7.0);
    EXPECT_FALSE(_LoadPresetXML(target, path, name, false, true, false));
    EXPECT_FALSE(LoadPresetXML2ParamArray(target, target, path, values, name, false));
  }

  StateTestPlugin target;
  // A missing file and a folder are both refused, and the values stay at their defaults.
  EXPECT_FALSE(Load(target, temp.str() + "/none.mtp"));
  EXPECT_FALSE(Load(target, temp.str())); // a folder is no file
  EXPECT_EQ(target.Values(), kDefaults);
}

TEST_F(PresetFileTest, AlternativeNamesAreAcceptedOnlyWhenEnabled) {
  const char* const names[] = {"OldName", nullptr};
  // The list ends with a null entry and is consulted only once useAlternativeNames is set.
  plugin.alternativeNames = names;
  EXPECT_TRUE(MatchesPluginName(plugin, plugin, "VANTOnogpu"));
  EXPECT_FALSE(MatchesPluginName(plugin, plugin, "OldName"));
  plugin.useAlternativeNames = true;
  EXPECT_TRUE(MatchesPluginName(plugin, plugin, "OldName"));
  EXPECT_FALSE(MatchesPluginName(plugin, plugin, "OldNam"));
  // Matching compares the full length, so a name with a NUL byte added is refused even though its
  // leading characters match.
  EXPECT_FALSE(MatchesPluginName(plugin, plugin, std::string("OldName\0", 8)));

  WriteFile(path, Replaced(kInitFile, ">VANTOnogpu<", ">OldName<"));
  EXPECT_TRUE(Load(plugin, path));
  EXPECT_EQ(plugin.Values(), kFileValues);
}

// Gain is removed, Switch has no val attribute, and "Nope" names no parameter.
TEST_F(PresetFileTest, PartialFileSetsOnlyTheNamedParameters) {
  const std::string partial =
      Replaced(Replaced(kInitFile, "<Param name=\"Gain\" val=\"-3.500000\" />", ""),
               "<Param name=\"Switch\" val=\"1.000000\" />",
               "<Param name=\"Switch\" /><Param name=\"Nope\" val=\"1\" />");
  WriteFile(path, partial);
  plugin.SetValues(5, 0, 1, 1000);
  ASSERT_TRUE(Load(plugin, path));
  // Worked example: the starting values are 5, 0, 1 and 1000. Gain keeps 5 because the file lacks
  // it, Mode and Freq take 2 and 440, Switch without a value ends at 0, and "Nope" is ignored.
  EXPECT_EQ(plugin.Values(), (std::vector<double>{5.0, 2.0, 0.0, 440.0}));

  std::vector<double> values{11.0, 12.0, 13.0, 14.0};
  std::string name;
  ASSERT_TRUE(LoadPresetXML2ParamArray(plugin, plugin, path, values, name, false));
  // The array reader follows the same rules, so Gain's slot keeps its 11.
  EXPECT_EQ(values, (std::vector<double>{11.0, 2.0, 0.0, 440.0}));
  EXPECT_EQ(name, "Init");
}

TEST_F(PresetFileTest, PresetNameTravelsThroughTheCodePage) {
  // "Ω" is not in the code page, "é" and "€" are.
  const std::string utf8Name = "\xCE\xA9mega \xC3\xA9 \xE2\x82\xAC";
  ASSERT_TRUE(SavePresetXMLFile(plugin, path, utf8Name));
  // The character the code page lacks is written as '?', and those it has become single bytes.
  EXPECT_NE(ReadFile(path).find("name=\"?mega \xE9 \x80\""), std::string::npos);

  std::string name;
  ASSERT_TRUE(_LoadPresetXML(plugin, path, name, true, false, false));
  // Reading converts the stored bytes back to UTF-8, so only the '?' differs from the name that
  // was saved.
  EXPECT_EQ(name, "?mega \xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(plugin.GetPreset(0)->name, name);

  std::vector<double> values(4, 0.0);
  ASSERT_TRUE(LoadPresetXML2ParamArray(plugin, plugin, path, values, name, false));
  // The array reader returns the name as raw stored bytes, with no conversion.
  EXPECT_EQ(name, "?mega \xE9 \x80"); // as stored

  // The bytes the code page leaves undefined are written back as read.
  WriteFile(path, Replaced(kInitFile, "\"Init\"", "\"\x81\x8D\x8F\x90\x9D!\""));
  ASSERT_TRUE(_LoadPresetXML(plugin, path, name, true, false, false));
  ASSERT_TRUE(SavePresetXMLFile(plugin, path, name));
  EXPECT_NE(ReadFile(path).find("name=\"\x81\x8D\x8F\x90\x9D!\""), std::string::npos);

  // A name whose UTF-8 is cut mid-sequence is written as an empty name, and the save still
  // succeeds.
  ASSERT_TRUE(SavePresetXMLFile(plugin, path, "bad \xC3"));
  EXPECT_NE(ReadFile(path).find("<Preset name=\"\">"), std::string::npos);
}

TEST_F(PresetFileTest, WindowsLineEndsAreRead) {
  std::string crlf;
  // Every "\n" becomes "\r\n", so the reader must accept both kinds of line end.
  for (char c : kInitFile) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  WriteFile(path, crlf);
  ASSERT_TRUE(Load(plugin, path));
  EXPECT_EQ(plugin.Values(), kFileValues);
}

TEST_F(PresetFileTest, PresetFilterLimitsResettingAndLoading) {
  const ParamFilterEntry modeAndFreq[] = {
      {"m", 1, 0, ""}, {"f", 3, 0, ""}, {nullptr, -1, 0, nullptr}};
  plugin.presetFilter = modeAndFreq;
  plugin.SetValues(-3.5, 2, 1, 440);

  // Without usePresetFilter the list has no effect (the writer's own filter
  // belongs to the AAX build and is tested there).
  ASSERT_TRUE(SaveDefaultPreset(plugin, temp.str(), true));
  EXPECT_EQ(ReadFile(path), kInitFile);

  // Reading: the admitted parameters are reset first, then only they are set.
  WriteFile(path,
            Replaced(Replaced(kInitFile, "\"2.000000\"", "\"3\""), "\"440.000000\"", "\"0\""));
  StateTestPlugin target;
  target.presetFilter = modeAndFreq;
  target.usePresetFilter = true;
  target.SetValues(7, 0, 0, 999);
  std::string name;
  ASSERT_TRUE(_LoadPresetXML(target, path, name, false, false, true));
  // Worked example: the values start at 7, 0, 0 and 999. Mode and Freq are first reset to 1 and
  // 200, then set from the file to 3 and 0, and Freq's 0 is raised to its minimum of 10. Gain and
  // Switch are not admitted and keep 7 and 0.
  EXPECT_EQ(target.Values(), (std::vector<double>{7.0, 3.0, 0.0, 10.0}));

  // A failing file still had its reset.
  target.SetValues(7, 0, 0, 999);
  EXPECT_FALSE(_LoadPresetXML(target, temp.str() + "/none.mtp", name, false, false, true));
  // Mode and Freq were reset to 1 and 200 before the missing file was found.
  EXPECT_EQ(target.Values(), (std::vector<double>{7.0, 1.0, 0.0, 200.0}));

  std::vector<double> values{11.0, 12.0, 13.0, 14.0};
  ASSERT_TRUE(LoadPresetXML2ParamArray(target, target, path, values, name, true));
  // Only Mode and Freq are written. Freq's entry is the file's 0 without the minimum, and Gain and
  // Switch keep 11 and 13.
  EXPECT_EQ(values, (std::vector<double>{11.0, 3.0, 13.0, 0.0}));
}

} // namespace
