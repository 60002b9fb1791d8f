#include "framework/graphics/UrlOpener.h"
#include "framework/x11/XdgOpen.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  size_t i = 0;
  for (; prefix[i] != '\0'; ++i) {
    // A string shorter than the prefix never matches; only s is lowered, so prefix must be written
    // in lower case.
    if (i >= s.size()) return false;
    const char a = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
    if (a != prefix[i]) return false;
  }
  return true;
}

bool HasControlCharacter(const std::string& s) {
  for (char c : s) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Covers the C0 controls and DEL, so a newline or NUL inside the URL is refused.
    if (u < 0x20 || u == 0x7f) return true;
  }
  return false;
}

// Processes started and not yet reaped; shared by every editor in the process.
std::mutex launchedLock;
std::vector<pid_t> launched;

bool ProgramOnPath(const char* name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path != nullptr ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // Empty PATH entries are skipped rather than taken as the current folder.
    if (dir.empty()) continue;
    if (access((dir + "/" + name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

} // namespace

bool IsWebUrl(const std::string& url) {
  if (StartsWithNoCase(url, "http://")) return url.size() > 7;
  if (StartsWithNoCase(url, "https://")) return url.size() > 8;
  return false;
}

bool IsOpenableUrl(const std::string& url) {
  if (HasControlCharacter(url)) return false;
  if (IsWebUrl(url)) return true;
  // Only file URLs with an empty host and an absolute path.
  return StartsWithNoCase(url, "file:///");
}

std::string FileUrl(const std::string& absolutePath) {
  // A relative or empty path gives an empty string, which IsOpenableUrl refuses.
  if (absolutePath.empty() || absolutePath[0] != '/') return {};
  return "file://" + absolutePath;
}

bool HasDefaultRoute(const std::string& ipv4Routes, const std::string& ipv6Routes) {
  constexpr unsigned long kRouteUp = 0x0001;
  constexpr unsigned long kRouteReject = 0x0200;
  std::ifstream v4(ipv4Routes);
  std::string line;
  // Only the IPv4 table's first line names columns; the IPv6 table is read from its first line.
  std::getline(v4, line); // column names
  while (std::getline(v4, line)) {
    std::istringstream fields(line);
    std::string iface, destination, gateway, flags, refCount, use, metric, mask;
    if (!(fields >> iface >> destination >> gateway >> flags >> refCount >> use >> metric >> mask))
      continue;
    const unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
    // A default route has destination and mask all zero (hex, as written), is on an interface
    // other than lo, is up, and is not a reject route.
    if (iface != "lo" && destination == "00000000" && mask == "00000000" && (f & kRouteUp) &&
        !(f & kRouteReject))
      return true;
  }
  std::ifstream v6(ipv6Routes);
  while (std::getline(v6, line)) {
    std::istringstream fields(line);
    std::string destination, prefix, source, sourcePrefix, nextHop, metric, refCount, use, flags,
        iface;
    if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >>
          refCount >> use >> flags >> iface))
      continue;
    const unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
    // In the IPv6 table the default route has a zero-length prefix (hex 00) and a 32-digit
    // all-zero destination.
    if (iface != "lo" && prefix == "00" && destination == std::string(32, '0') && (f & kRouteUp) &&
        !(f & kRouteReject))
      return true;
  }
  return false;
}

bool LaunchDetached(const std::vector<std::string>& args) {
  if (args.empty()) return false;
  // Earlier launches are reaped first, so that finished ones do not stay as zombies.
  ReapLaunchedProcesses();
  // setsid --fork starts the program in a new session and returns at once, so
  // the program is not our child and the host never has to reap it.
  std::vector<std::string> command;
  // Without setsid on PATH the program is spawned directly and stays a child until reaped.
  if (ProgramOnPath("setsid")) command = {"setsid", "--fork"};
  command.insert(command.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into command's strings, so command must live until the spawn call returns.
  for (std::string& a : command) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  std::lock_guard<std::mutex> lock(launchedLock);
  launched.push_back(pid);
  return true;
}

int ReapLaunchedProcesses() {
  std::lock_guard<std::mutex> lock(launchedLock);
  for (auto it = launched.begin(); it != launched.end();) {
    const pid_t done = waitpid(*it, nullptr, WNOHANG);
    // A child that has exited leaves the list, as does one waitpid cannot find; children still
    // running stay.
    if (done == *it || done < 0)
      it = launched.erase(it);
    else
      ++it;
  }
  // The count of launched processes not yet reaped.
  return static_cast<int>(launched.size());
}

bool OpenUrlWithSystem(const std::string& url) {
  if (!IsOpenableUrl(url)) return false;
  // Web URLs need a default route; file URLs open without one.
  if (IsWebUrl(url) && !HasDefaultRoute()) return false;
  return LaunchDetached({"xdg-open", url});
}
