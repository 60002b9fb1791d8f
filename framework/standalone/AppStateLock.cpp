#include "framework/standalone/AppStateLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

pid_t HolderOf(int fd) {
  char text[32] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  return n > 0 ? static_cast<pid_t>(std::strtol(text, nullptr, 10)) : 0;
}

} // namespace

AppStateLock::Result AppStateLock::Take(const std::string& file, pid_t& holder,
                                        std::string& problem) {
  Release();
  const std::string path = file + ".lock";
  // A holder removes the lock file as it releases it: a file locked after it
  // was removed is a stale one, and the lock is taken again on the new file.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int lockFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (lockFd < 0) {
      problem = "cannot make the lock file " + path + ": " + std::strerror(errno);
      return Result::Failed;
    }
    struct stat opened {};
    if (::fstat(lockFd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      ::close(lockFd);
      problem = "the lock file " + path + " is not a regular file";
      return Result::Failed;
    }
    if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      holder = error == EWOULDBLOCK ? HolderOf(lockFd) : 0;
      ::close(lockFd);
      if (error == EWOULDBLOCK) return Result::InUse;
      problem = "cannot lock " + path + ": " + std::strerror(error);
      return Result::Failed;
    }
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0 || named.st_ino != opened.st_ino ||
        named.st_dev != opened.st_dev) {
      ::close(lockFd);
      continue;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(lockFd, 0) != 0 || ::pwrite(lockFd, pid.data(), pid.size(), 0) < 0) {
      // The process id is only a help for the message of a second program.
    }
    fd = lockFd;
    lockPath = path;
    return Result::Locked;
  }
  problem = "cannot lock " + path + ": it keeps being replaced";
  return Result::Failed;
}

void AppStateLock::Release() {
  if (fd < 0) return;
  ::unlink(lockPath.c_str());
  ::close(fd);
  fd = -1;
  lockPath.clear();
}
