#include "framework/PlatformFiles.h"

#include "framework/win32/WideText.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>
#include <sys/stat.h>
#include <sys/types.h>

// Windows: paths are joined with backslashes and handed to every file call in
// UTF-16, so that a folder with non-ASCII characters in its name (a user name
// with accents) works; the local application-data folder is the user's known
// folder for it.

const char kPathSeparator = '\\';

namespace {

bool IsSeparator(wchar_t c) {
  return c == L'\\' || c == L'/';
}

bool StatusOf(const std::wstring& path, struct _stat64& status) {
  return !path.empty() && _wstat64(path.c_str(), &status) == 0;
}

} // namespace

std::string GetLocalAppDataFolder() {
  PWSTR folder = nullptr;
  std::string result;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &folder)) && folder)
    result = WideToUtf8(folder);
  CoTaskMemFree(folder);
  while (!result.empty() && (result.back() == '\\' || result.back() == '/')) result.pop_back();
  return result;
}

bool PathExists(const std::string& path) {
  struct _stat64 status {};
  return StatusOf(Utf8ToWide(path), status);
}

bool MakeDirectory(const std::string& path) {
  const std::wstring wide = Utf8ToWide(path);
  return !wide.empty() && CreateDirectoryW(wide.c_str(), nullptr) != 0;
}

bool MakeUserDirectoryTree(const std::string& path) {
  const std::wstring wide = Utf8ToWide(path);
  if (wide.empty()) return false;
  // Each element from the top down (a drive or share root fails to be made
  // and is passed over); one that exists already is left as it is.
  for (size_t end = 1; end < wide.size(); ++end) {
    if (!IsSeparator(wide[end]) || IsSeparator(wide[end - 1])) continue;
    const std::wstring parent = wide.substr(0, end);
    if (GetFileAttributesW(parent.c_str()) == INVALID_FILE_ATTRIBUTES)
      CreateDirectoryW(parent.c_str(), nullptr);
  }
  if (GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES)
    CreateDirectoryW(wide.c_str(), nullptr);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::FILE* OpenFileForReading(const std::string& path) {
  const std::wstring wide = Utf8ToWide(path);
  if (wide.empty()) return nullptr;
  std::FILE* file = _wfopen(wide.c_str(), L"rb");
  if (file == nullptr) return nullptr;
  struct _stat64 status {};
  if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

std::FILE* OpenFileForWriting(const std::string& path) {
  const std::wstring wide = Utf8ToWide(path);
  return wide.empty() ? nullptr : _wfopen(wide.c_str(), L"wb");
}

bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries) {
  const std::wstring wide = Utf8ToWide(folder);
  if (wide.empty()) return false;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((wide + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const bool regular =
        (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
    entries.push_back({WideToUtf8(name), regular});
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return true;
}
