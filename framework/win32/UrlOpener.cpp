#include "framework/graphics/UrlOpener.h"

#include "framework/win32/ShellOpen.h"
#include "framework/win32/WideText.h"

#include <windows.h>

#include <shellapi.h>
#include <wininet.h>

// Windows: the shell's "open" verb, asked only while Windows reports an
// internet connection (for every address, a "file:///" one too).

namespace {

bool InternetConnected() {
  DWORD flags = 0;
  return InternetGetConnectedState(&flags, 0) != FALSE;
}

intptr_t ShellOpenVerb(const wchar_t* address) {
  return reinterpret_cast<intptr_t>(
      ShellExecuteW(nullptr, L"open", address, nullptr, nullptr, SW_SHOWNORMAL));
}

} // namespace

bool OpenUrlWith(const std::string& url, const ShellCalls& calls) {
  if (!calls.connected()) return false;
  std::wstring address = Utf8ToWide(url);
  if (address.empty() || address.size() > kMaxShellAddressLength) return false;
  return calls.open(address.c_str()) > 32;
}

std::string FileUrl(const std::string& absolutePath) {
  // A drive path ("C:\...") or a share ("\\server\...").
  const bool drive = absolutePath.size() >= 3 && absolutePath[1] == ':' &&
                     (absolutePath[2] == '\\' || absolutePath[2] == '/');
  const bool share = absolutePath.size() >= 2 && absolutePath[0] == '\\' && absolutePath[1] == '\\';
  if (!drive && !share) return {};
  return "file:///" + absolutePath;
}

bool OpenUrlWithSystem(const std::string& url) {
  return OpenUrlWith(url, {InternetConnected, ShellOpenVerb});
}

int ReapLaunchedProcesses() {
  // The shell runs the opener on its own; nothing is left to reap.
  return 0;
}
