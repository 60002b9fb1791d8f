#include "framework/AnsiCodePage.h"

#include "framework/win32/WideText.h"

#include <windows.h>

// Windows: the system's ANSI code page (CP_ACP), through UTF-16.

std::string Utf8ToAnsi(const std::string& utf8) {
  const std::wstring wide = Utf8ToWide(utf8);
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  // No best fit ("Ω" is not written as "O"): what the code page lacks becomes
  // its default character.
  const DWORD flags = WC_NO_BEST_FIT_CHARS;
  const int count =
      WideCharToMultiByte(CP_ACP, flags, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (count <= 0) return {};
  std::string ansi(static_cast<size_t>(count), '\0');
  if (WideCharToMultiByte(CP_ACP, flags, wide.data(), size, ansi.data(), count, nullptr, nullptr) !=
      count)
    return {};
  return ansi;
}

std::string AnsiToUtf8(const std::string& ansi) {
  if (ansi.empty()) return {};
  const int size = static_cast<int>(ansi.size());
  const int count = MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, nullptr, 0);
  if (count <= 0) return {};
  std::wstring wide(static_cast<size_t>(count), L'\0');
  if (MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, wide.data(), count) != count) return {};
  return WideToUtf8(wide);
}
