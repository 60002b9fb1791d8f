// The platform's file calls with UTF-8 paths, whatever the platform: folders
// and files with non-ASCII names, the regular-file check, the folder listing.

#include "framework/PlatformFiles.h"

#include "support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A name with characters of Latin-1, beyond it (the Euro sign) and beyond
// every ANSI code page of Western Europe (Greek Omega, a CJK character).
const std::string kNonAscii = "f\xC3\xA9 \xE2\x82\xAC \xCE\xA9\xE4\xB8\xAD";

// Puts the platform separator between the two parts. It does not check whether folder already ends
// in one.
std::string Join(const std::string& folder, const std::string& name) {
  return folder + kPathSeparator + name;
}

// MakeDirectory makes one level only. It fails when the folder exists and when its parent is
// missing.
TEST(PlatformFiles, ExistsMakeAndOpen) {
  ScopedTempFolder temp;
  const std::string folder = Join(temp.str(), kNonAscii);
  EXPECT_FALSE(PathExists(folder));
  EXPECT_EQ(OpenFileForReading(Join(folder, "none")), nullptr);

  EXPECT_TRUE(MakeDirectory(folder));
  EXPECT_TRUE(fs::is_directory(PathFromUtf8(folder)));
  EXPECT_TRUE(PathExists(folder));
  EXPECT_FALSE(MakeDirectory(folder));
  EXPECT_FALSE(MakeDirectory(Join(Join(folder, "a"), "b")));

  // Written in binary mode, so the four bytes arrive unchanged. Reading exactly 4 of the 8 asked
  // for shows the file was opened by its non-ASCII name without text-mode translation of "\r\n".
  std::ofstream(PathFromUtf8(Join(folder, kNonAscii)), std::ios::binary) << "a\r\nb";
  FilePtr file(OpenFileForReading(Join(folder, kNonAscii)));
  ASSERT_NE(file, nullptr);
  // Zeroed, so the bytes read end in a terminator for std::string.
  char bytes[8] = {};
  EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, file.get()), 4u);
  EXPECT_EQ(std::string(bytes), "a\r\nb");

  // A folder is no file to read.
  EXPECT_EQ(OpenFileForReading(folder), nullptr);
}

// Each pass reopens the path and closes the file at the end of the pass. Overwriting in place
// would leave "second longer text", so reading only "second" shows the file was emptied.
TEST(PlatformFiles, WritingCreatesOrEmptiesTheFile) {
  ScopedTempFolder temp;
  const std::string path = Join(temp.str(), kNonAscii + ".mtp");
  for (const char* text : {"first, longer text", "second"}) {
    FilePtr file(OpenFileForWriting(path));
    ASSERT_NE(file, nullptr);
    std::fputs(text, file.get());
  }
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  const std::string read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(read, "second");
  // A missing parent folder is not created.
  EXPECT_EQ(OpenFileForWriting(Join(Join(temp.str(), "missing"), "x")), nullptr);
}

// Entry order is not assumed, so the test sorts. The comparison is by unsigned bytes, which puts
// "folder.mtp" first because 'o' (0x6F) is below 0xC3.
TEST(PlatformFiles, ListFolderGivesNamesAndWhichAreFiles) {
  ScopedTempFolder temp;
  std::vector<FolderEntry> entries;
  EXPECT_FALSE(ListFolder(Join(temp.str(), "missing"), entries));
  ASSERT_TRUE(ListFolder(temp.str(), entries));
  EXPECT_TRUE(entries.empty());

  std::ofstream(PathFromUtf8(Join(temp.str(), kNonAscii + ".mtp"))) << "x";
  fs::create_directory(PathFromUtf8(Join(temp.str(), "folder.mtp")));
  ASSERT_TRUE(ListFolder(temp.str(), entries));
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "folder.mtp");
  EXPECT_FALSE(entries[0].regularFile);
  EXPECT_EQ(entries[1].name, "f\xC3\xA9 \xE2\x82\xAC \xCE\xA9\xE4\xB8\xAD.mtp");
  EXPECT_TRUE(entries[1].regularFile);
}

TEST(PlatformFiles, DirectoryTreeIsMadeWhereMissingAndRefusedBelowAFile) {
  ScopedTempFolder temp;
  // MakeUserDirectoryTree makes every missing level. Calling it on an existing tree succeeds and
  // keeps its contents.
  const std::string tree = Join(Join(Join(temp.str(), "a"), kNonAscii), "c");
  EXPECT_TRUE(MakeUserDirectoryTree(tree + kPathSeparator)); // a trailing separator is harmless
  EXPECT_TRUE(fs::is_directory(PathFromUtf8(tree)));
  std::ofstream(PathFromUtf8(Join(tree, "kept"))) << "x";
  EXPECT_TRUE(MakeUserDirectoryTree(tree));
  EXPECT_TRUE(fs::exists(PathFromUtf8(Join(tree, "kept"))));

  const std::string file = Join(temp.str(), "file");
  std::ofstream(PathFromUtf8(file)) << "x";
  // Fails when any part of the path is a regular file, and leaves that file in place.
  EXPECT_FALSE(MakeUserDirectoryTree(Join(file, "below")));
  EXPECT_FALSE(MakeUserDirectoryTree(file));
  EXPECT_TRUE(fs::is_regular_file(PathFromUtf8(file)));
  EXPECT_FALSE(MakeUserDirectoryTree(""));
}

} // namespace
