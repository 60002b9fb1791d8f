/*
 * Checks the XML parameter text. SerializeParams2XMLString and SerializePresetParams2XMLString
 * append an int32 byte count and the printed document to a ByteBlock, and
 * UnSerializeXMLString2Params reads such a text back into a StateTestPlugin. The reader checks the
 * root, the vendor, the plug-in name, the version element and the preset's leading name attribute.
 * It then sets slot 0's name and walks the Param elements, setting each named parameter. An
 * accepted text returns the position after it and reports all four parameters as a preset recall;
 * a refused one returns 0 and reports nothing.
 */
#include "state/IXMLParameters.h"

#include "state/StateTestPlugin.h"
#include "support/CommaLocale.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The exact text for a plug-in at its defaults with its default slot-0 name; other expectations
// are built from it by single replacements.
const char* const kDefaultText = "<?xml version=\"1.0\" ?>\n"
                                 "<PresetXMLTree version=\"1\">\n"
                                 "    <PluginVendor>Marlowtone</PluginVendor>\n"
                                 "    <PluginName>VANTOnogpu</PluginName>\n"
                                 "    <PluginVersion>v2.7.7</PluginVersion>\n"
                                 "    <Preset name=\"empty\">\n"
                                 "        <Parameter>\n"
                                 "            <Param name=\"Gain\" val=\"0.000000\" />\n"
                                 "            <Param name=\"Mode\" val=\"1.000000\" />\n"
                                 "            <Param name=\"Switch\" val=\"0.000000\" />\n"
                                 "            <Param name=\"Freq\" val=\"200.000000\" />\n"
                                 "        </Parameter>\n"
                                 "    </Preset>\n"
                                 "</PresetXMLTree>\n";

// Checks that the leading count matches the rest of the block, then returns the text after it.
std::string TextOf(const ByteBlock& block) {
  int32_t count = 0;
  EXPECT_EQ(block.Get(&count, 0), 4);
  EXPECT_EQ(count, block.Size() - 4);
  return std::string(reinterpret_cast<const char*>(block.GetData()) + 4,
                     static_cast<size_t>(block.Size() - 4));
}

// Replaces the first occurrence only; a missing pattern fails the test and returns the text
// unchanged.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(XmlParameterText, PrintedFormOfTheLiveParameters) {
  StateTestPlugin plugin;
  ByteBlock block;
  ASSERT_TRUE(SerializeParams2XMLString(plugin, block));
  EXPECT_EQ(TextOf(block), kDefaultText);

  // Appends after what the block holds; the slot-0 name is written with XML's
  // reserved characters as entities and the values with six decimals.
  plugin.GetPreset(0)->SetName("R&B <mix>");
  // Mode and switch are choice indices, yet they print with six decimals like the numbers.
  plugin.SetValues(-0.5, 2, 1, 21999.75);
  ByteBlock second;
  // A word already in the block; the writer appends after it, so the text starts at offset 4.
  second.Put(int32_t{77});
  ASSERT_TRUE(SerializeParams2XMLString(plugin, second));
  ByteBlock tail;
  tail.PutBytes(second.GetData() + 4, second.Size() - 4);
  std::string expected = Replaced(kDefaultText, "\"empty\"", "\"R&amp;B &lt;mix&gt;\"");
  expected = Replaced(expected, "\"Gain\" val=\"0.000000\"", "\"Gain\" val=\"-0.500000\"");
  expected = Replaced(expected, "\"Mode\" val=\"1.000000\"", "\"Mode\" val=\"2.000000\"");
  expected = Replaced(expected, "\"Switch\" val=\"0.000000\"", "\"Switch\" val=\"1.000000\"");
  expected = Replaced(expected, "\"Freq\" val=\"200.000000\"", "\"Freq\" val=\"21999.750000\"");
  EXPECT_EQ(TextOf(tail), expected);
}

TEST(XmlParameterText, PresetWriterTakesArrayValuesAndName) {
  StateTestPlugin plugin;
  const double values[] = {0.0, 1.0, 0.0, 200.0};
  ByteBlock block;
  ASSERT_TRUE(SerializePresetParams2XMLString(plugin, values, block, "empty"));
  EXPECT_EQ(TextOf(block), kDefaultText);

  ByteBlock unnamed;
  // A null name is printed as an empty name attribute.
  ASSERT_TRUE(SerializePresetParams2XMLString(plugin, values, unnamed, nullptr));
  EXPECT_EQ(TextOf(unnamed), Replaced(kDefaultText, "name=\"empty\"", "name=\"\""));

  ByteBlock tooShort;
  // Three values for four parameters: the writer refuses and appends nothing.
  EXPECT_FALSE(SerializePresetParams2XMLString(plugin, std::span(values, 3), tooShort, "x"));
  EXPECT_EQ(tooShort.Size(), 0);
}

TEST(XmlParameterText, NumbersUseAPointInAnyLocale) {
  CommaLocale locale;
  if (!locale.Available()) GTEST_SKIP() << "no German locale can be built here";
  StateTestPlugin plugin;
  plugin.SetValues(-12.5, 0, 0, 1234.25);
  ByteBlock block;
  ASSERT_TRUE(SerializeParams2XMLString(plugin, block));
  // Under a locale whose decimal separator is a comma, numbers still print with a point.
  EXPECT_NE(TextOf(block).find("val=\"-12.500000\""), std::string::npos);

  StateTestPlugin reader;
  // The reader parses the point form back to the same values under that locale.
  EXPECT_EQ(UnSerializeXMLString2Params(reader, block, 0, false, nullptr), block.Size());
  EXPECT_EQ(reader.Values(), (std::vector<double>{-12.5, 0.0, 0.0, 1234.25}));
}

TEST(XmlParameterText, FindParamByNameIsExact) {
  StateTestPlugin plugin;
  EXPECT_EQ(FindParamByName(plugin, "Gain"), 0);
  EXPECT_EQ(FindParamByName(plugin, "Freq"), 3);
  // Case and trailing spaces count, and empty and null names find nothing.
  EXPECT_EQ(FindParamByName(plugin, "freq"), -1);
  EXPECT_EQ(FindParamByName(plugin, "Freq "), -1);
  EXPECT_EQ(FindParamByName(plugin, ""), -1);
  EXPECT_EQ(FindParamByName(plugin, nullptr), -1);
}

struct ReaderCase {
  const char* what;
  std::string text;
  bool accepted;                     // returns the end position and reports "Preset"
  std::vector<double> values;        // after the read
  std::string slot0Name = "initial"; // after the read
};

std::vector<ReaderCase> ReaderCases() {
  // Every case starts from the default text with the preset renamed Read, so a case that reaches
  // the name step shows Read.
  const std::string base = Replaced(kDefaultText, "\"empty\"", "\"Read\"");
  const std::vector<double> untouched{0.0, 1.0, 0.0, 200.0};
  const std::string gainLine = "<Param name=\"Gain\" val=\"0.000000\" />";
  const std::string modeLine = "<Param name=\"Mode\" val=\"1.000000\" />";
  const std::string freqLine = "<Param name=\"Freq\" val=\"200.000000\" />";
  const std::string withValues =
      Replaced(Replaced(base, gainLine, "<Param name=\"Gain\" val=\"-6.5\" />"), freqLine,
               "<Param name=\"Freq\" val=\"999\" />");
  // Header cases keep slot 0 as initial. These are a plug-in name or vendor differing in any
  // letter or in case, a missing vendor or version element, another root, and a name that is not
  // the first Preset attribute. A bad Param list is refused after the name step, so it shows Read.
  // The accepted cases show that unknown or nameless Params are skipped, that an unreadable,
  // missing or NaN val reads as 0 and is held in range (Freq becomes 10), and that " 99e0xyz"
  // reads as 99 and is held at 24. They also show that Mode 1.6 becomes 2 and that a later
  // duplicate wins. A foreign element ends the walk with earlier values already set but
  // unreported.
  return {
      {"valid", withValues, true, {-6.5, 1.0, 0.0, 999.0}, "Read"},
      {"plug-in name one letter longer", Replaced(base, ">VANTOnogpu<", ">VANTOnogpuX<"), false,
       untouched},
      {"plug-in name in lower case", Replaced(base, ">VANTOnogpu<", ">vantonogpu<"), false,
       untouched},
      {"empty vendor", Replaced(base, ">Marlowtone<", "><"), false, untouched},
      {"other vendor", Replaced(base, ">Marlowtone<", ">Marlowton<"), false, untouched},
      {"no vendor", Replaced(base, "    <PluginVendor>Marlowtone</PluginVendor>\n", ""), false,
       untouched},
      {"no version", Replaced(base, "<PluginVersion>v2.7.7</PluginVersion>", ""), false, untouched},
      {"version text not compared", Replaced(base, ">v2.7.7<", ">v9.9.9<"), true, untouched,
       "Read"},
      {"other root",
       Replaced(Replaced(base, "<PresetXMLTree ", "<Tree "), "</PresetXMLTree>", "</Tree>"), false,
       untouched},
      {"name not the first attribute", Replaced(base, "<Preset name", "<Preset id=\"1\" name"),
       false, untouched},
      {"preset without name", Replaced(base, "<Preset name=\"Read\">", "<Preset>"), false,
       untouched},
      {"parameter list without element",
       base.substr(0, base.find("<Parameter>")) + "<Parameter><!-- none -->text</Parameter>" +
           base.substr(base.find("</Parameter>") + 12),
       false, untouched, "Read"},
      {"comment before the first param", Replaced(base, gainLine, "<!-- c -->" + gainLine), false,
       untouched, "Read"},
      {"text before the first param", Replaced(base, gainLine, "text" + gainLine), false, untouched,
       "Read"},
      {"unknown and nameless params skipped",
       Replaced(
           Replaced(base, gainLine, "<Param name=\"Volume\" val=\"3\" />"), modeLine,
           "<Param val=\"3\" /><Param name=\"\" val=\"3\" /><Param name=\"Mode\" val=\"2\" />"),
       true,
       {0.0, 2.0, 0.0, 200.0},
       "Read"},
      {"unreadable and missing val give 0 in range",
       Replaced(Replaced(base, gainLine, "<Param name=\"Gain\" val=\"abc\" />"), freqLine,
                "<Param name=\"Freq\" />"),
       true,
       {0.0, 1.0, 0.0, 10.0},
       "Read"},
      {"NaN is no number",
       Replaced(base, freqLine, "<Param name=\"Freq\" val=\"nan\" />"),
       true,
       {0.0, 1.0, 0.0, 10.0},
       "Read"},
      {"values are constrained",
       Replaced(Replaced(base, gainLine, "<Param name=\"Gain\" val=\" 99e0xyz\" />"), modeLine,
                "<Param name=\"Mode\" val=\"1.6\" />"),
       true,
       {24.0, 2.0, 0.0, 200.0},
       "Read"},
      {"comment between params",
       Replaced(base, modeLine, "<!-- c -->" + std::string("<Param name=\"Mode\" val=\"3\" />")),
       true,
       {0.0, 3.0, 0.0, 200.0},
       "Read"},
      {"other element stops the walk",
       Replaced(Replaced(base, gainLine, "<Param name=\"Gain\" val=\"5\" />"), modeLine,
                "<Other name=\"Mode\" val=\"3\" />"),
       false,
       {5.0, 1.0, 0.0, 200.0},
       "Read"},
      {"later duplicate wins",
       Replaced(base, freqLine, freqLine + "<Param name=\"Freq\" val=\"440\" />"),
       true,
       {0.0, 1.0, 0.0, 440.0},
       "Read"},
      {"not XML", "garbage", false, untouched},
      {"empty", "", false, untouched},
  };
}

class XmlReaderTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(XmlReaderTest, AppliesOrRejects) {
  const ReaderCase& c = GetParam();
  StateTestPlugin plugin;
  plugin.GetPreset(0)->SetName("initial");
  ByteBlock block;
  block.Put(int32_t{-5}); // the text may sit anywhere in a block
  block.PutStr(c.text);

  // PutStr writes a count and then the characters, so the reader is pointed at offset 4, past the
  // word put first.
  const int result = UnSerializeXMLString2Params(plugin, block, 4, false, nullptr);
  // Acceptance returns the block's end, while refusal returns 0 rather than a position.
  EXPECT_EQ(result, c.accepted ? block.Size() : 0);
  EXPECT_EQ(plugin.Values(), c.values);
  EXPECT_EQ(plugin.changes.size(), c.accepted ? 4u : 0u);
  for (const auto& change : plugin.changes) EXPECT_EQ(change.second, kPresetRecall);
  // Slot 0 shows whether the reader got as far as the name step.
  EXPECT_EQ(plugin.GetPreset(0)->name, c.slot0Name);
}

INSTANTIATE_TEST_SUITE_P(Cases, XmlReaderTest, ::testing::ValuesIn(ReaderCases()),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

TEST(XmlParameterText, ReaderRejectsCountsThatDoNotFit) {
  StateTestPlugin plugin;
  ByteBlock block;
  block.PutStr(kDefaultText);
  const int size = block.Size();
  // A start of -1, and a start leaving fewer than 4 bytes for the count, both give 0.
  EXPECT_EQ(UnSerializeXMLString2Params(plugin, block, -1, false, nullptr), 0);
  EXPECT_EQ(UnSerializeXMLString2Params(plugin, block, size - 3, false, nullptr), 0);
  // The count at offset 0 must fit in the Size() - 4 bytes after it.
  block.Set(0, int32_t{size}); // one count past the end
  EXPECT_EQ(UnSerializeXMLString2Params(plugin, block, 0, false, nullptr), 0);
  // A negative count is refused too.
  block.Set(0, int32_t{-1});
  EXPECT_EQ(UnSerializeXMLString2Params(plugin, block, 0, false, nullptr), 0);
  EXPECT_TRUE(plugin.changes.empty());
}

TEST(XmlParameterText, LongPresetNameIsCutForSlotZero) {
  StateTestPlugin plugin;
  ByteBlock block;
  block.PutStr(Replaced(kDefaultText, "\"empty\"", "\"" + std::string(300, 'n') + "\""));
  EXPECT_EQ(UnSerializeXMLString2Params(plugin, block, 0, false, nullptr), block.Size());
  // A 300-character name is stored as its first 255 characters.
  EXPECT_EQ(plugin.GetPreset(0)->name, std::string(255, 'n'));
}

} // namespace
