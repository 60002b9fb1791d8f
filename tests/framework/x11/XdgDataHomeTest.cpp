// Linux's local application-data folder: the XDG data home, made on a first
// start where it is missing, with the folders above it the user's alone.

#include "core/IMPlugPaths.h"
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

TEST(XdgDataHome, LocalAppDataFolderFollowsXdgThenHome) {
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

TEST(XdgDataHome, WithoutHomeVariableTheAccountHomeIsUsed) {
  ScopedEnvVar xdg("XDG_DATA_HOME", nullptr);
  ScopedEnvVar home("HOME", "relative/home");
  const passwd* account = getpwuid(getuid());
  const std::string expected = account ? std::string(account->pw_dir) + "/.local/share" : "";
  EXPECT_EQ(GetLocalAppDataFolder(), expected);
}

// A fresh account: the home folder is empty, or the data home that
// $XDG_DATA_HOME names does not exist yet, nor the folders above it.
TEST(XdgDataHome, AnEmptyHomeGetsItsDataHomeAndBothFolders) {
  ScopedTempFolder temp;
  const fs::path home = temp.path() / "home";
  fs::create_directory(home);
  fs::permissions(home, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  const fs::path missing = temp.path() / "missing" / "deeper";
  struct Case {
    const char* name;
    const char* xdgDataHome; // null: unset, so the home folder's data home is used
    fs::path dataHome;
    fs::path firstCreated; // the highest folder that did not exist before
  };
  const Case cases[] = {
      {"home without .local", nullptr, home / ".local" / "share", home / ".local"},
      {"XDG_DATA_HOME and its parent missing", missing.c_str(), missing, temp.path() / "missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnvVar homeVar("HOME", home.string());
    ScopedEnvVar xdg("XDG_DATA_HOME", c.xdgDataHome);
    IMPlugPaths paths;
    paths.InitPluginPaths();

    EXPECT_EQ(paths.settingsFolder, (c.dataHome / "VANTOnogpu").string());
    EXPECT_EQ(paths.presetFolder, (c.dataHome / "VANTOnogpu" / "VST3").string());
    EXPECT_TRUE(fs::is_directory(paths.settingsFolder));
    EXPECT_TRUE(fs::is_directory(paths.presetFolder));
    EXPECT_EQ(ReadIniSetting(paths, "GUI", "HasUI", 1), 1);

    // The folders made above the settings folder are the user's alone; what
    // existed keeps its permissions.
    for (fs::path made = c.dataHome;; made = made.parent_path()) {
      EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
      if (made == c.firstCreated) break;
    }
    EXPECT_EQ(fs::status(home).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  }
}

// The data home is a regular file: nothing below it can be created, and the
// paths are kept all the same.
TEST(XdgDataHome, ADataHomeThatIsAFileKeepsThePaths) {
  ScopedTempFolder temp;
  const fs::path notAFolder = temp.path() / "file";
  std::ofstream(notAFolder) << "HasUI=0\n";
  ScopedEnvVar fileHome("XDG_DATA_HOME", notAFolder.string());
  IMPlugPaths paths;
  paths.InitPluginPaths();
  EXPECT_EQ(paths.settingsFolder, (notAFolder / "VANTOnogpu").string());
  EXPECT_EQ(paths.presetFolder, (notAFolder / "VANTOnogpu" / "VST3").string());
  EXPECT_TRUE(fs::is_regular_file(notAFolder));
  EXPECT_EQ(ReadIniSetting(paths, "GUI", "HasUI", 1), 1);
}

} // namespace
