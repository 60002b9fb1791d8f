/*
 * Points the current user's Local AppData shell folder at a temporary folder in the registry for
 * the object's lifetime. The constructor saves the value's type and bytes in Previous before
 * overwriting it. The destructor writes them back, or deletes the value if it did not exist
 * before.
 */
#include "support/ScopedDataHome.h"

#include <windows.h>

#include <stdexcept>
#include <vector>

namespace {

constexpr const wchar_t* kShellFolders =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr const wchar_t* kLocalAppData = L"Local AppData";

} // namespace

// Keeps the raw registry value so that any value type can be written back unchanged.
struct ScopedDataHome::Previous {
  DWORD type = 0;
  std::vector<BYTE> value;
  bool existed = false;
};

ScopedDataHome::ScopedDataHome(const std::string& subfolder)
    : home(subfolder.empty() ? folder.path() : folder.path() / PathFromUtf8(subfolder)),
      previous(std::make_unique<Previous>()) {
  std::filesystem::create_directories(home);
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kShellFolders, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) !=
      ERROR_SUCCESS)
    throw std::runtime_error("cannot open the user's shell folders in the registry");
  DWORD size = 0;
  // The first query passes no buffer and only learns the type and the size in bytes. The second
  // query fills a buffer of that size.
  if (RegQueryValueExW(key, kLocalAppData, nullptr, &previous->type, nullptr, &size) ==
      ERROR_SUCCESS) {
    previous->value.resize(size);
    previous->existed = RegQueryValueExW(key, kLocalAppData, nullptr, &previous->type,
                                         previous->value.data(), &size) == ERROR_SUCCESS;
  }
  const std::wstring folderPath = path().wstring();
  // The size counts the terminating null. For a 4-character path it is (4 + 1) * 2 = 10 bytes.
  const LSTATUS set = RegSetValueExW(key, kLocalAppData, 0, REG_EXPAND_SZ,
                                     reinterpret_cast<const BYTE*>(folderPath.c_str()),
                                     static_cast<DWORD>((folderPath.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  // The key is closed before throwing. Because the constructor throws, the destructor never runs,
  // and the value was not changed anyway.
  if (set != ERROR_SUCCESS)
    throw std::runtime_error("cannot redirect the local application-data folder");
}

ScopedDataHome::~ScopedDataHome() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kShellFolders, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
    return;
  // A value that was absent before is deleted rather than left pointing at the removed folder.
  if (previous->existed)
    RegSetValueExW(key, kLocalAppData, 0, previous->type, previous->value.data(),
                   static_cast<DWORD>(previous->value.size()));
  else
    RegDeleteValueW(key, kLocalAppData);
  RegCloseKey(key);
}
