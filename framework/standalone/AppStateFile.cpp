/*
 * Stores the plug-in state in one file behind a checked header and moves damaged files aside.
 * Encode and Decode build and check the bytes. Read opens, reads and decodes a file, sorting the
 * outcome into Missing, Good or Damaged. Write encodes the chunk and replaces the file by writing,
 * flushing and renaming a temporary file beside it. Resolve follows symbolic links to the real
 * file, which Write needs because it refuses to replace anything but a regular file or nothing.
 */
#include "framework/standalone/AppStateFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AppStateFile {

namespace {

uint64_t Fnv1a64(const uint8_t* data, int size) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  // Each byte is XORed into the hash, which is then multiplied by the FNV prime, wrapping modulo
  // 2^64.
  for (int i = 0; i < size; ++i) {
    hash ^= data[i];
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

std::string ErrnoText(const char* what, const std::string& path) {
  // Reads errno at the call, so it must come straight after the failing call, before anything else
  // can change errno.
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as failure, so the loop cannot spin forever.
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Makes a rename in the folder durable.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that cannot be opened is passed over, and the fsync result is not checked; by then
  // the rename has already happened.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// What a node that is no regular file is, for messages.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  return "not a file";
}

// True when nothing or a regular file is at the path (links not followed).
bool RegularOrMissing(const std::string& path) {
  struct stat info {};
  // A symbolic link gives false here, as does any lstat error other than ENOENT.
  return ::lstat(path.c_str(), &info) != 0 ? errno == ENOENT : S_ISREG(info.st_mode);
}

} // namespace

bool Resolve(const std::string& path, std::string& file, std::string& problem) {
  // The kernel's own limit on links in a row.
  constexpr int kMaxLinks = 40;
  file = path;
  for (int links = 0;; ++links) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) {
      // A missing node ends the walk with success: a dangling link leaves file naming the target
      // still to be created.
      if (errno == ENOENT) return true;
      problem = ErrnoText("cannot look at", file);
      return false;
    }
    if (S_ISREG(info.st_mode)) return true;
    if (!S_ISLNK(info.st_mode)) {
      problem = path + (file != path ? " (a link to " + file + ")" : "") + " is " +
                KindOf(info.st_mode) + ", not a regular file";
      return false;
    }
    // Counts the links already followed, so the 41st link in a row fails.
    if (links == kMaxLinks) {
      problem = path + ": too many symbolic links in a row";
      return false;
    }
    std::string target(4096, '\0');
    const ssize_t n = ::readlink(file.c_str(), target.data(), target.size());
    // readlink adds no terminator. A result that fills the whole buffer may have been cut short,
    // so it is refused as well.
    if (n < 0 || static_cast<size_t>(n) >= target.size()) {
      problem = ErrnoText("cannot read the link", file);
      return false;
    }
    target.resize(static_cast<size_t>(n));
    // A relative target counts from the link's own folder: a link /a/b/s pointing at ../t
    // continues at /a/b/../t.
    file = target[0] == '/' ? target : FolderOf(file) + "/" + target;
  }
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // A bare name "s" gives ".", "/s" gives "/", and "/a/b" gives "/a".
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

ByteBlock Encode(const ByteBlock& chunk) {
  ByteBlock file;
  // Writes a header of kHeaderSize bytes: 8 magic bytes, the version, the chunk length and the
  // chunk's hash; the chunk follows.
  file.PutBytes(kMagic, 8);
  file.Put(static_cast<int32_t>(kVersion));
  file.Put(static_cast<int32_t>(chunk.Size()));
  file.Put(Fnv1a64(chunk.GetData(), chunk.Size()));
  file.PutBlock(chunk);
  return file;
}

bool Decode(const ByteBlock& file, ByteBlock& chunk, std::string& problem) {
  if (file.Size() < kHeaderSize || std::memcmp(file.GetData(), kMagic, 8) != 0) {
    problem = "not a state file of this program";
    return false;
  }
  int32_t version = 0;
  int32_t length = 0;
  uint64_t hash = 0;
  // Each Get returns the position after the value it read, so the fields come back in the order
  // Encode wrote them.
  int pos = file.Get(&version, 8);
  pos = file.Get(&length, pos);
  pos = file.Get(&hash, pos);
  if (version != kVersion) {
    problem = "state file version " + std::to_string(version) + " is not known";
    return false;
  }
  // The length must account for every byte after the header: a 100-byte file must declare 76.
  if (length < 0 || length != file.Size() - kHeaderSize) {
    problem = "the file is cut short or has bytes past its end";
    return false;
  }
  if (Fnv1a64(file.GetData() + kHeaderSize, length) != hash) {
    problem = "the state inside the file does not match its checksum";
    return false;
  }
  chunk.Clear();
  chunk.PutBytes(file.GetData() + kHeaderSize, length);
  return true;
}

ReadResult Read(const std::string& path, ByteBlock& chunk) {
  ReadResult result;
  // O_NONBLOCK: a FIFO under the name must not stall the start.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // No file at all counts as Missing with an empty problem; any other open failure counts as
    // Damaged.
    if (errno == ENOENT) return result;
    result.status = ReadStatus::Damaged;
    result.problem = ErrnoText("cannot open", path);
    return result;
  }
  struct stat info {};
  ByteBlock file;
  // fstat on the open descriptor checks what was actually opened, not whatever the name may point
  // at later.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    result.problem = "not a regular file";
  } else if (info.st_size > kMaxFileBytes) {
    result.problem = "the file is too large to be a state file";
  } else {
    file.Resize(static_cast<int>(info.st_size));
    size_t got = 0;
    while (got < static_cast<size_t>(info.st_size)) {
      const ssize_t n = ::read(fd, file.GetData() + got, static_cast<size_t>(info.st_size) - got);
      if (n < 0 && errno == EINTR) continue;
      // Reaching end of file before st_size bytes (the file shrank) stops the loop, and the short
      // count is reported below.
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    if (got != static_cast<size_t>(info.st_size)) result.problem = ErrnoText("cannot read", path);
  }
  ::close(fd);
  // Decode runs only when reading succeeded, and it writes its own problem into the result.
  if (result.problem.empty() && Decode(file, chunk, result.problem)) {
    result.status = ReadStatus::Good;
    return result;
  }
  result.status = ReadStatus::Damaged;
  return result;
}

bool Write(const std::string& path, const ByteBlock& chunk, std::string& error) {
  const ByteBlock file = Encode(chunk);
  std::string temp = path + ".XXXXXX";
  // mkostemp fills in the XXXXXX and creates the file exclusively, so an existing name or link
  // there is never written through.
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    error = ErrnoText("cannot create a file beside", path);
    return false;
  }
  bool ok = WriteAll(fd, file.GetData(), static_cast<size_t>(file.Size()));
  if (!ok) error = ErrnoText("cannot write", temp);
  // The new bytes reach the disk before the name points at them.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = ErrnoText("cannot flush", temp);
  }
  // The close always happens, but its error replaces the message only when nothing failed earlier.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = ErrnoText("cannot close", temp);
  }
  // Checked just before the rename, so a directory or link that has appeared at the path is not
  // replaced.
  if (ok && !RegularOrMissing(path)) {
    ok = false;
    error = path + " is no longer a regular file";
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = ErrnoText("cannot rename over", path);
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(FolderOf(path));
  return true;
}

std::string SetAside(const std::string& path) {
  struct stat info {};
  // Only a regular file is moved; a link, a missing name or any other node yields "".
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return "";
  char stamp[32] = {};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path + ".damaged-" + stamp;
  // Tries the plain stamped name first, then the suffixes -1 to -99.
  for (int n = 0; n < 100; ++n) {
    const std::string aside = n == 0 ? base : base + "-" + std::to_string(n);
    // A hard link never replaces an existing name; the old name goes after.
    if (::link(path.c_str(), aside.c_str()) == 0) {
      ::unlink(path.c_str());
      return aside;
    }
    // Only a name that is already taken moves on to the next suffix; any other link error ends the
    // attempts.
    if (errno != EEXIST) break;
  }
  return "";
}

} // namespace AppStateFile
