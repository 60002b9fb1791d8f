// The standalone's state file: what it reads as good or damaged, and that a
// failed write (a full disk, a folder it may not write) leaves the old file
// as it was and nothing beside it.

#include "framework/standalone/AppStateFile.h"
#include "support/ScopedTempFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

ByteBlock Chunk(int size, uint8_t fill) {
  ByteBlock chunk;
  const std::vector<uint8_t> bytes(static_cast<size_t>(size), fill);
  chunk.PutBytes(bytes.data(), size);
  return chunk;
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

size_t FilesIn(const std::filesystem::path& folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

TEST(AppStateFile, ReadsWhatItWroteAndTellsDamage) {
  ScopedTempFolder temp;
  const std::string path = temp.str() + "/s.state";
  ByteBlock chunk;
  // Before any write the file does not exist, and Read reports that as Missing, not as Damaged.
  EXPECT_EQ(AppStateFile::Read(path, chunk).status, AppStateFile::ReadStatus::Missing);

  std::string error;
  const ByteBlock written = Chunk(300, 7);
  ASSERT_TRUE(AppStateFile::Write(path, written, error)) << error;
  ASSERT_EQ(AppStateFile::Read(path, chunk).status, AppStateFile::ReadStatus::Good);
  EXPECT_TRUE(chunk == written);

  const std::string good = Bytes(path);
  std::string wrongVersion = good;
  // Byte 8 set to 2 is the case this test calls an unknown version.
  wrongVersion[8] = 2;
  std::string changed = good;
  // Flipping the lowest bit of the sixth byte after the header changes the 300-byte chunk and
  // leaves the header as it was, so only a check of the body can catch it.
  changed[AppStateFile::kHeaderSize + 5] ^= 1;
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The three length cases expect Damaged for any file size other than the one written: a file
  // with only the header, one byte short, or one byte over.
  for (const Case& c : std::vector<Case>{{"empty", ""},
                                         {"header only", good.substr(0, AppStateFile::kHeaderSize)},
                                         {"cut short", good.substr(0, good.size() - 1)},
                                         {"one byte more", good + "x"},
                                         {"changed chunk", changed},
                                         {"unknown version", wrongVersion}}) {
    SCOPED_TRACE(c.what);
    // The unnamed stream is closed at the end of this statement, so the damaged bytes are fully on
    // disk before Read opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    const AppStateFile::ReadResult read = AppStateFile::Read(path, chunk);
    EXPECT_EQ(read.status, AppStateFile::ReadStatus::Damaged);
    EXPECT_FALSE(read.problem.empty());
  }

  // A folder or a FIFO under the name is no state file, and reading one does not wait.
  std::filesystem::remove(path);
  // A plain blocking open of a FIFO for reading waits until a writer appears, so this Read has to
  // return Damaged without that wait.
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  EXPECT_EQ(AppStateFile::Read(path, chunk).status, AppStateFile::ReadStatus::Damaged);
}

TEST(AppStateFile, FailedWriteKeepsTheOldFile) {
  ScopedTempFolder temp;
  const std::string path = temp.str() + "/s.state";
  std::string error;
  ASSERT_TRUE(AppStateFile::Write(path, Chunk(100, 1), error));
  const std::string old = Bytes(path);

  // A full disk: the file size limit makes the write fail part-way.
  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  // Going past RLIMIT_FSIZE sends SIGXFSZ, which ends the process by default; ignoring it makes
  // the write fail with an error instead.
  const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = previous;
  // The 4096-byte cap is far below the 64 KiB chunk, so this write cannot finish.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = AppStateFile::Write(path, Chunk(64 * 1024, 2), error);
  // The limit and the handler are put back before any check, so later file writes in this process
  // are not capped.
  setrlimit(RLIMIT_FSIZE, &previous);
  signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(written);
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(Bytes(path), old);
  // A count of one means no temporary or partial file was left in the folder.
  EXPECT_EQ(FilesIn(temp.path()), 1u);

  // A folder that does not exist.
  EXPECT_FALSE(AppStateFile::Write(temp.str() + "/missing/s.state", Chunk(10, 3), error));
  EXPECT_EQ(FilesIn(temp.path()), 1u);
}

TEST(AppStateFile, SetAsideNeverReplacesAFile) {
  ScopedTempFolder temp;
  const std::string path = temp.str() + "/s.state";
  std::vector<std::string> aside;
  for (const char* text : {"first", "second"}) {
    std::ofstream(path, std::ios::binary) << text;
    aside.push_back(AppStateFile::SetAside(path));
    ASSERT_FALSE(aside.back().empty());
    EXPECT_EQ(Bytes(aside.back()), text);
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  EXPECT_NE(aside[0], aside[1]);
}

} // namespace
