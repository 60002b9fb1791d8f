#include "framework/PlatformFiles.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace {

bool IsAbsolute(const char* path) {
  return path != nullptr && path[0] == kPathSeparator;
}

std::string WithoutTrailingSeparators(std::string path) {
  while (!path.empty() && path.back() == kPathSeparator) path.pop_back();
  return path;
}

// The home folder from the user database, for hosts started without $HOME.
std::string AccountHomeFolder() {
  long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
  if (bufferSize <= 0) bufferSize = 16384;
  std::vector<char> buffer(static_cast<size_t>(bufferSize));
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
    return {};
  if (!IsAbsolute(found->pw_dir)) return {};
  return found->pw_dir;
}

} // namespace

std::string GetLocalAppDataFolder() {
  // Relative values are ignored, as the XDG base-directory rules ask.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (IsAbsolute(dataHome)) return WithoutTrailingSeparators(dataHome);

  std::string home;
  const char* homeVariable = std::getenv("HOME");
  if (IsAbsolute(homeVariable))
    home = homeVariable;
  else
    home = AccountHomeFolder();
  if (home.empty()) return {};
  return WithoutTrailingSeparators(home) + "/.local/share";
}

bool PathExists(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0;
}

bool MakeDirectory(const std::string& path) {
  return mkdir(path.c_str(), 0777) == 0;
}

bool MakeUserDirectoryTree(const std::string& path) {
  if (path.empty()) return false;
  // Each element from the top down; one that exists already (also one that
  // another process has just made) is left as it is.
  for (size_t end = path.find(kPathSeparator, 1); end != std::string::npos;
       end = path.find(kPathSeparator, end + 1)) {
    const std::string parent = path.substr(0, end);
    if (!PathExists(parent)) mkdir(parent.c_str(), 0700);
  }
  if (!PathExists(path)) mkdir(path.c_str(), 0700);
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::FILE* OpenFileForReading(const std::string& path) {
  // "e": close-on-exec, so that processes the host starts do not inherit it.
  return std::fopen(path.c_str(), "rbe");
}
