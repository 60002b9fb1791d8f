// Windows' side of the platform layer: the known local application-data
// folder, backslash joins, and UTF-16 names at every file call.

#include "core/IMPlugPaths.h"
#include "framework/PlatformFiles.h"

#include "support/ScopedDataHome.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <knownfolders.h>
#include <shlobj.h>

namespace fs = std::filesystem;

namespace {

std::wstring KnownLocalAppData() {
  PWSTR folder = nullptr;
  std::wstring result;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &folder))) result = folder;
  CoTaskMemFree(folder);
  return result;
}

// A user folder named with characters of no single-byte code page.
const std::string kUserName = "J\xC3\xB6rg \xCE\xA9\xE4\xB8\xAD";
const std::wstring kWideUserName = L"J\u00F6rg \u03A9\u4E2D";

TEST(WindowsFiles, TheDataFoldersAreBelowTheKnownLocalAppDataFolder) {
  EXPECT_EQ(kPathSeparator, '\\');
  ScopedDataHome home(kUserName);
  ASSERT_EQ(KnownLocalAppData(), home.path().wstring());
  EXPECT_EQ(GetLocalAppDataFolder(), home.str());

  IMPlugPaths paths;
  paths.InitPluginPaths();
  EXPECT_EQ(paths.settingsFolder, home.str() + "\\VANTOnogpu");
  EXPECT_EQ(paths.presetFolder, home.str() + "\\VANTOnogpu\\VST3");
  // The folders carry the name in UTF-16, as Windows shows it.
  const std::wstring wideSettings =
      home.path().parent_path().wstring() + L"\\" + kWideUserName + L"\\VANTOnogpu";
  EXPECT_NE(GetFileAttributesW(wideSettings.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesW((wideSettings + L"\\VST3").c_str()), INVALID_FILE_ATTRIBUTES);

  std::ofstream(fs::path(wideSettings) / "plugin.ini") << "HasUI=0\r\n";
  EXPECT_EQ(ReadIniSetting(paths, "GUI", "HasUI", 1), 0);
}

TEST(WindowsFiles, AFileWrittenThroughTheLayerHasItsUtf16Name) {
  ScopedDataHome home;
  const std::string path = home.str() + "\\" + kUserName + ".mtp";
  FilePtr file(OpenFileForWriting(path));
  ASSERT_NE(file, nullptr);
  file.reset();
  const std::wstring wide = home.path().wstring() + L"\\" + kWideUserName + L".mtp";
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(wide.c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  FindClose(search);
  EXPECT_EQ(std::wstring(found.cFileName), kWideUserName + L".mtp");

  // A path that is not UTF-8 names no file.
  EXPECT_FALSE(PathExists(home.str() + "\\J\xF6rg"));
  EXPECT_EQ(OpenFileForWriting(home.str() + "\\J\xF6rg"), nullptr);
}

} // namespace
