/*
 * Tests the plug-in's data-folder setup, its plugin.ini reader, UTF-8 to UTF-16 conversion and the
 * text-prefix check. DataFoldersTest points the local application-data location at a
 * ScopedDataHome, so InitPluginPaths builds the settings and VST3 preset folders inside a
 * throwaway folder. SettingsFileTest skips InitPluginPaths: it sets settingsFolder to a
 * ScopedTempFolder and rewrites plugin.ini there before each ReadIniSetting call. Most tests run a
 * table of cases through one loop and tag each failed expectation with the case's name.
 */
#include "core/IMPlugPaths.h"

#include "framework/PlatformFiles.h"

#include "support/ScopedDataHome.h"
#include "support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Writes in binary mode, so CR LF pairs, NULs and high bytes reach the file unchanged, and takes
// the size from the string rather than a terminator, so embedded NULs are kept. ASSERT_TRUE only
// returns from this helper, so a failed write is recorded but the calling test carries on.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

// The local application-data folder in a fresh temporary folder.
class DataFoldersTest : public ::testing::Test {
protected:
  // Declared before dataHome because members are constructed in declaration order, and dataHome
  // copies this folder's path.
  ScopedDataHome home;
  const fs::path dataHome = home.path();
};

// Runs InitPluginPaths twice against the same data home. With no plugin.ini yet, HasUI falls back
// to the passed default 1.
TEST_F(DataFoldersTest, FirstStartCreatesBothFoldersAndEditorDefaultsOn) {
  IMPlugPaths paths;
  paths.InitPluginPaths();

  // Joined with the platform's separator, never ending in one.
  EXPECT_EQ(paths.settingsFolder, home.str() + kPathSeparator + "VANTOnogpu");
  EXPECT_EQ(paths.presetFolder, paths.settingsFolder + kPathSeparator + "VST3");
  EXPECT_TRUE(fs::is_directory(PathFromUtf8(paths.settingsFolder)));
  EXPECT_TRUE(fs::is_directory(PathFromUtf8(paths.presetFolder)));
  EXPECT_EQ(ReadIniSetting(paths, "GUI", "HasUI", 1), 1);

  // A second start finds everything in place and keeps what is there.
  WriteFile(dataHome / "VANTOnogpu" / "VST3" / "keep.mtp", "x");
  IMPlugPaths again;
  again.InitPluginPaths();
  EXPECT_EQ(again.presetFolder, paths.presetFolder);
  EXPECT_TRUE(fs::exists(dataHome / "VANTOnogpu" / "VST3" / "keep.mtp"));
}

TEST_F(DataFoldersTest, NonAsciiFolderNamesAreCreatedAndTheSettingsFileFound) {
  // The test expects the InitPluginPaths call below to use this newer home rather than the
  // fixture's one.
  ScopedDataHome accentedHome("J\xC3\xB6rg M\xC3\xBCller \xE2\x80\x94 D\xC3\xA9j\xC3\xA0");
  const fs::path accented = accentedHome.path();

  IMPlugPaths paths;
  paths.InitPluginPaths();
  EXPECT_TRUE(fs::is_directory(accented / "VANTOnogpu"));
  EXPECT_TRUE(fs::is_directory(accented / "VANTOnogpu" / "VST3"));

  // plugin.ini is written only after InitPluginPaths has run, so ReadIniSetting must open it
  // through the stored UTF-8 settingsFolder. Getting 0 instead of the default 1 shows the
  // non-ASCII path was opened.
  WriteFile(accented / "VANTOnogpu" / "plugin.ini", "HasUI=0\n");
  EXPECT_EQ(ReadIniSetting(paths, "GUI", "HasUI", 1), 0);
}

TEST_F(DataFoldersTest, FoldersThatCannotBeCreatedKeepTheirPaths) {
  // A file already holds the settings folder's name: it is left alone and the
  // preset folder cannot be created below it.
  WriteFile(dataHome / "VANTOnogpu", "not a folder");
  IMPlugPaths paths;
  paths.InitPluginPaths();
  EXPECT_TRUE(fs::is_regular_file(dataHome / "VANTOnogpu"));
  // 12 is the length of "not a folder", so the file was neither truncated nor replaced.
  EXPECT_EQ(fs::file_size(dataHome / "VANTOnogpu"), 12u);
  // presetFolder still holds the joined path even though the folder could not be made. Utf8 gives
  // the same UTF-8 form the paths store.
  EXPECT_EQ(paths.presetFolder, Utf8(dataHome / "VANTOnogpu" / "VST3"));
  EXPECT_EQ(ReadIniSetting(paths, "GUI", "HasUI", 1), 1);
}

// The IMPlugPaths argument plays no part in these checks. CreateFolder must make a single missing
// folder, keep an existing one with its content, and make nothing when the parent is missing, so
// "two" does not appear for "two/three".
TEST(CreateFolder, CreatesOnlyTheLastElementAndLeavesExistingOnes) {
  ScopedTempFolder temp;
  IMPlugPaths unused;
  const fs::path folder = temp.path() / "one";
  CreateFolder(unused, Utf8(folder));
  EXPECT_TRUE(fs::is_directory(folder));

  WriteFile(folder / "inside", "kept");
  CreateFolder(unused, Utf8(folder));
  EXPECT_TRUE(fs::exists(folder / "inside"));

  CreateFolder(unused, Utf8(temp.path() / "two" / "three"));
  EXPECT_FALSE(fs::exists(temp.path() / "two"));
}

// The settings file is read from whatever settings folder the paths hold.
class SettingsFileTest : public ::testing::Test {
protected:
  ScopedTempFolder temp;
  IMPlugPaths paths;

  // Runs before every test in the fixture, so each ReadIniSetting reads temp/plugin.ini.
  void SetUp() override { paths.settingsFolder = temp.str(); }
  // Overwrites plugin.ini on every call, so cases in one loop never see each other's content. No
  // case writes 7, so a result of 7 can only mean no HasUI line was accepted.
  int32_t ReadWith(const std::string& content, int32_t defaultValue = 7) {
    WriteFile(temp.path() / "plugin.ini", content);
    return ReadIniSetting(paths, "GUI", "HasUI", defaultValue);
  }
};

TEST_F(SettingsFileTest, LinesAndValues) {
  using namespace std::string_literals;
  // With 2047 'x' bytes the first piece holds exactly those, and the next begins at "HasUI=2",
  // which is read. With 2046 the first piece ends after the 'H', and "asUI=2" in the next piece no
  // longer matches the key.
  const std::string x2047(2047, 'x');
  // A line of 2041 blanks after "=" fills the first piece; its number lands in
  // the next piece, where it is no "HasUI" line.
  const std::string blanksThenNumber = "HasUI=" + std::string(2041, ' ') + "5\n";
  struct Case {
    const char* name;
    std::string content;
    int32_t expected; // the default is 7
  };
  // The key must begin the line, match case exactly and be followed straight by '='. Blanks may
  // follow '=', but a sign must touch its digits. The last accepted line wins, and a line with no
  // number keeps the earlier value. Values clamp to the int32 range. A byte-order mark spoils only
  // the first line. A NUL ends what is seen of a line, so "HasUI=\0" then "5" reads as an empty
  // value.
  const Case cases[] = {
      {"empty file", "", 7},
      {"0 then 1", "HasUI=0\nHasUI=1\n", 1},
      {"1 then 0", "HasUI=1\nHasUI=0\n", 0},
      {"blank before =", "HasUI =0\n", 7},
      {"other letter case", "hasui=0\nHASUI=0\n", 7},
      {"blank before key", " HasUI=0\n\tHasUI=0\n", 7},
      {"longer key", "HasUIX=0\n", 7},
      {"blanks after =", "HasUI=   \t 3\n", 3},
      {"signs", "HasUI=-4\n", -4},
      {"plus sign", "HasUI=+5\n", 5},
      {"sign without digits", "HasUI=-\n", 7},
      {"blank after sign", "HasUI=- 5\n", 7},
      {"trailing characters", "HasUI=0abc ; note\n", 0},
      {"nothing after =", "HasUI=\n", 7},
      {"nothing after = keeps earlier value", "HasUI=0\nHasUI=\n", 0},
      {"letter instead of digit", "HasUI=2\nHasUI=x1\n", 2},
      {"value on the next line", "HasUI=\n5\n", 7},
      {"byte-order mark before first line", "\xEF\xBB\xBFHasUI=0\n", 7},
      {"byte-order mark, key on second line", "\xEF\xBB\xBFHasUI=0\nHasUI=0\n", 0},
      {"sections and other keys", "[GUI]\nScale=3\nHasUI=0\n[Other]\nX=1\n", 0},
      {"no newline at end", "HasUI=1\nHasUI=0", 0},
      {"CR LF lines", "HasUI=0\r\nOther=1\r\n", 0},
      {"huge number clamps", "HasUI=99999999999999999999999\n", INT32_MAX},
      {"huge negative number clamps", "HasUI=-99999999999999999999999\n", INT32_MIN},
      {"int32 maximum", "HasUI=2147483647\n", INT32_MAX},
      {"int32 minimum", "HasUI=-2147483648\n", INT32_MIN},
      {"just past int32 maximum", "HasUI=2147483648\n", INT32_MAX},
      {"NUL inside the key", "Has\0UI=0\n"s, 7},
      {"NUL before the digits",
       "HasUI=\0"
       "5\n"s,
       7},
      {"NUL after the digits", "HasUI=4\0garbage\n"s, 4},
      {"long line: next piece starts at the key", x2047 + "HasUI=2\n", 2},
      {"long line: key split across pieces", std::string(2046, 'x') + "HasUI=2\n", 7},
      {"long line: number in the next piece", blanksThenNumber, 7},
      {"long value line still counts", "HasUI=6" + std::string(3000, 'z') + "\n", 6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadWith(c.content), c.expected) << c.name;
  }
}

// A linear congruential generator with the fixed seed 12345 makes the same 100000 bytes on every
// run, so a failure repeats. It keeps the top byte of the state because such a generator's low
// bits repeat with short periods.
TEST_F(SettingsFileTest, BinaryGarbageGivesTheDefaultUntilAKeyLineFollows) {
  std::string garbage;
  uint32_t state = 12345;
  for (int i = 0; i < 100000; ++i) {
    state = state * 1664525u + 1013904223u;
    garbage.push_back(static_cast<char>(state >> 24));
  }
  EXPECT_EQ(ReadWith(garbage), 7);
  // The newlines around the key line make it a line of its own whatever the garbage ended with.
  // The garbage after it holds no accepted HasUI line, so the 9 stays.
  EXPECT_EQ(ReadWith(garbage + "\nHasUI=9\n" + garbage), 9);
}

TEST_F(SettingsFileTest, MissingOrUnreadableFileGivesTheDefault) {
  // Two different defaults show that the passed default is returned, not a fixed fallback.
  EXPECT_EQ(ReadIniSetting(paths, "GUI", "HasUI", 1), 1);
  EXPECT_EQ(ReadIniSetting(paths, "GUI", "HasUI", -3), -3);

  // A folder named plugin.ini exists but cannot be read as a file, and the default must still come
  // back.
  fs::create_directory(temp.path() / "plugin.ini");
  EXPECT_EQ(ReadIniSetting(paths, "GUI", "HasUI", 1), 1);
}

// '%' sequences in the key are matched as plain characters, not treated as format directives. "%s"
// misses the line "A%s=6" because the key must begin the line. A null key gives the default.
TEST_F(SettingsFileTest, KeyIsComparedLiterally) {
  WriteFile(temp.path() / "plugin.ini", "%d=5\nA%s=6\nHasUI=0\n");
  EXPECT_EQ(ReadIniSetting(paths, "GUI", "%d", 1), 5);
  EXPECT_EQ(ReadIniSetting(paths, "GUI", "A%s", 1), 6);
  EXPECT_EQ(ReadIniSetting(paths, "GUI", "%s", 1), 1);
  EXPECT_EQ(ReadIniSetting(paths, "GUI", nullptr, 1), 1);
}

// Any invalid input yields an empty result rather than a partial one: "a\x80" gives u"" and not
// u"a". Overlong forms, encoded surrogates and values above U+10FFFF count as invalid.
TEST(ToWideString, ConvertsValidUtf8AndRejectsInvalid) {
  struct Case {
    const char* name;
    std::string utf8;
    std::u16string expected;
  };
  const Case cases[] = {
      {"empty", "", u""},
      {"ascii", "VANTOnogpu/VST3", u"VANTOnogpu/VST3"},
      {"two-byte", "J\xC3\xB6rg", u"J\u00F6rg"},
      {"three-byte", "\xE2\x82\xAC 5", u"\u20AC 5"},
      {"four-byte becomes a surrogate pair", "a\xF0\x9F\x8E\xA7", u"a\U0001F3A7"},
      {"largest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"stray continuation byte", "a\x80", u""},
      {"lead byte at the end", "ab\xC3", u""},
      {"missing continuation byte", "\xE2\x82z", u""},
      {"overlong slash", "\xC0\xAF", u""},
      {"overlong three-byte", "\xE0\x80\xAF", u""},
      {"encoded surrogate", "\xED\xA0\x80", u""},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u""},
      {"invalid lead byte", "\xFF", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToWideString(c.utf8), c.expected) << c.name;
  }
}

// An empty or null prefix matches any non-empty text. Empty or null text never matches, not even
// an empty prefix. With ignoreCase, letters are folded in both directions.
TEST(HasTextPrefix, Cases) {
  struct Case {
    const char* text;
    const char* prefix;
    bool ignoreCase;
    bool expected;
  };
  const Case cases[] = {
      {"VANTOnogpu", "VANTO", false, true},
      {"VANTOnogpu", "vanto", true, true},
      {"VANTOnogpu", "vanto", false, false},
      {"vantonogpu", "VANTO", true, true},
      {"VANTOnogpu", "VANTOnogpu", false, true},
      {"VANTO", "VANTOnogpu", false, false},
      {"VANTO", "VANTOnogpu", true, false},
      {"VANTOnogpu", "VANTX", true, false},
      {"VANTOnogpu", "", false, true},
      {"VANTOnogpu", nullptr, false, true},
      {"", "", false, false},
      {"", "", true, false},
      {nullptr, "", false, false},
      {nullptr, "a", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasTextPrefix(c.text, c.prefix, c.ignoreCase), c.expected)
        << (c.text ? c.text : "(null)") << " / " << (c.prefix ? c.prefix : "(null)") << " / "
        << c.ignoreCase;
  }
}

} // namespace
