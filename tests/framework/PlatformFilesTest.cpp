#include "framework/PlatformFiles.h"

#include "support/ScopedEnvVar.h"
#include "support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(PlatformFiles, LocalAppDataFolderFollowsXdgThenHome) {
  struct Case {
    const char* name;
    const char* xdgDataHome; // null: unset
    const char* home;
    std::string expected;
  };
  const Case cases[] = {
      {"absolute XDG_DATA_HOME", "/srv/data", "/home/u", "/srv/data"},
      {"trailing separators dropped", "/srv/data//", "/home/u", "/srv/data"},
      {"unset XDG_DATA_HOME", nullptr, "/home/u", "/home/u/.local/share"},
      {"empty XDG_DATA_HOME", "", "/home/u", "/home/u/.local/share"},
      {"relative XDG_DATA_HOME is ignored", "data", "/home/u/", "/home/u/.local/share"},
      {"non-ASCII", "/home/J\xC3\xB6rg/d", "/x", "/home/J\xC3\xB6rg/d"},
  };
  for (const Case& c : cases) {
    ScopedEnvVar xdg("XDG_DATA_HOME", c.xdgDataHome);
    ScopedEnvVar home("HOME", c.home);
    EXPECT_EQ(GetLocalAppDataFolder(), c.expected) << c.name;
  }
}

TEST(PlatformFiles, WithoutHomeVariableTheAccountHomeIsUsed) {
  ScopedEnvVar xdg("XDG_DATA_HOME", nullptr);
  ScopedEnvVar home("HOME", "relative/home");
  const passwd* account = getpwuid(getuid());
  const std::string expected = account ? std::string(account->pw_dir) + "/.local/share" : "";
  EXPECT_EQ(GetLocalAppDataFolder(), expected);
}

TEST(PlatformFiles, ExistsMakeAndOpen) {
  ScopedTempFolder temp;
  const std::string folder = (temp.path() / "f\xC3\xA9").string();
  EXPECT_FALSE(PathExists(folder));
  EXPECT_EQ(OpenFileForReading(folder + "/none"), nullptr);

  EXPECT_TRUE(MakeDirectory(folder));
  EXPECT_TRUE(PathExists(folder));
  EXPECT_FALSE(MakeDirectory(folder));
  EXPECT_FALSE(MakeDirectory(folder + "/a/b"));

  std::ofstream(folder + "/file", std::ios::binary) << "a\r\nb";
  std::FILE* file = OpenFileForReading(folder + "/file");
  ASSERT_NE(file, nullptr);
  char bytes[8] = {};
  EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, file), 4u);
  EXPECT_EQ(std::string(bytes), "a\r\nb");
  std::fclose(file);
}

TEST(PlatformFiles, DirectoryTreeIsMadeWhereMissingAndRefusedBelowAFile) {
  ScopedTempFolder temp;
  const std::string tree = (temp.path() / "a" / "b" / "c").string();
  EXPECT_TRUE(MakeUserDirectoryTree(tree + "/")); // a trailing separator is harmless
  EXPECT_TRUE(fs::is_directory(tree));
  std::ofstream(tree + "/kept") << "x";
  EXPECT_TRUE(MakeUserDirectoryTree(tree));
  EXPECT_TRUE(fs::exists(tree + "/kept"));

  std::ofstream(temp.path() / "file") << "x";
  EXPECT_FALSE(MakeUserDirectoryTree((temp.path() / "file" / "below").string()));
  EXPECT_FALSE(MakeUserDirectoryTree((temp.path() / "file").string()));
  EXPECT_TRUE(fs::is_regular_file(temp.path() / "file"));
  EXPECT_FALSE(MakeUserDirectoryTree(""));
}

} // namespace
