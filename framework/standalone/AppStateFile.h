#pragma once

#include "framework/ByteBlock.h"

#include <string>

// The standalone's state file: the plug-in's state chunk behind a small header
// (magic "VNTOAPPS", version, chunk length, FNV-1a 64 hash of the chunk), so
// that a file that was cut short or changed is told from a good one.
namespace AppStateFile {

constexpr char kMagic[9] = "VNTOAPPS";
constexpr int kVersion = 1;
constexpr int kHeaderSize = 8 + 4 + 4 + 8;
// Larger files are not read: no state comes near this.
constexpr long kMaxFileBytes = 16L << 20;

enum class ReadStatus { Missing, Good, Damaged };

struct ReadResult {
  ReadStatus status = ReadStatus::Missing;
  std::string problem; // what is wrong, for Damaged and for a file that cannot be read
};

// The file's bytes for a chunk.
ByteBlock Encode(const ByteBlock& chunk);
// The chunk inside a file's bytes; false (with the problem) when they are not a good file.
bool Decode(const ByteBlock& file, ByteBlock& chunk, std::string& problem);

// Follows the symbolic links at path to the file the state lives in (a
// dangling link names a file still to be made) and checks what is there:
// nothing or a regular file. False with the problem otherwise ("PATH is a
// FIFO, not a regular file").
bool Resolve(const std::string& path, std::string& file, std::string& problem);

// Reads the state file at path. Only a regular file is read; anything else
// under the name counts as damaged.
ReadResult Read(const std::string& path, ByteBlock& chunk);

// Writes the chunk so that the path holds either the old file or the whole new
// one, whatever happens: a new file beside it (created exclusively, never
// through a link) is written, flushed to the disk and then renamed over the
// path. On failure the old file stays and the new one is removed; nothing
// but a regular file (or nothing) at the path is ever replaced.
bool Write(const std::string& path, const ByteBlock& chunk, std::string& error);

// Renames a damaged file to "<path>.damaged-<YYYYmmdd-HHMMSS>[-N]", never over
// an existing file. Returns the new name, or "" when it could not be moved;
// anything but a regular file stays where it is.
std::string SetAside(const std::string& path);

// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& path);

} // namespace AppStateFile
