#include "framework/PlatformFiles.h"

#include <cstdlib>
#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

// Linux: paths go to the file system as they are; the local application-data
// folder is the XDG data home.

const char kPathSeparator = '/';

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

// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share, else
// the home folder of the user's account entry + "/.local/share".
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
  std::FILE* file = std::fopen(path.c_str(), "rbe");
  if (file == nullptr) return nullptr;
  struct stat status {};
  if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

std::FILE* OpenFileForWriting(const std::string& path) {
  return std::fopen(path.c_str(), "wbe");
}

bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return false;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // The entry's type where the file system gives it, else the file's own.
    bool regular = entry->d_type == DT_REG;
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      struct stat status {};
      regular =
          stat((folder + kPathSeparator + name).c_str(), &status) == 0 && S_ISREG(status.st_mode);
    }
    entries.push_back({name, regular});
  }
  closedir(dir);
  return true;
}
