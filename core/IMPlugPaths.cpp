#include "core/IMPlugPaths.h"

#include "core/BuildConfig.h"
#include "framework/PlatformFiles.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

namespace {

constexpr const char* kSettingsFolderName = "VANTOnogpu";
constexpr const char* kSettingsFileName = "plugin.ini";
constexpr int kPieceBufferSize = 2048; // pieces of at most 2047 characters

// The white space that a "%d" conversion skips.
bool IsConversionSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Matches "key=<integer>" at the start of a piece the way "key=%d" would, but
// compares the key literally instead of handing it to a format parser.
bool ParseKeyValue(const char* piece, const char* key, int32_t& value) {
  const std::size_t keyLength = std::strlen(key);
  if (std::strncmp(piece, key, keyLength) != 0) return false;
  const char* p = piece + keyLength;
  if (*p != '=') return false;
  ++p;
  while (IsConversionSpace(*p)) ++p;

  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  if (!IsDigit(*p)) return false;

  const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                 : std::numeric_limits<int32_t>::max();
  int64_t magnitude = 0;
  for (; IsDigit(*p); ++p) {
    magnitude = magnitude * 10 + (*p - '0');
    if (magnitude > limit) magnitude = limit;
  }
  value = static_cast<int32_t>(negative ? -magnitude : magnitude);
  return true;
}

} // namespace

void IMPlugPaths::InitPluginPaths() {
  settingsFolder = GetLocalAppDataFolder();
  // A fresh account may have no data home yet (no ~/.local/share, or an
  // $XDG_DATA_HOME that nothing has made): make it, so that the first start
  // gets its folders.
  if (!settingsFolder.empty()) MakeUserDirectoryTree(settingsFolder);
  settingsFolder += kPathSeparator;
  settingsFolder += kSettingsFolderName;
  CreateFolder(*this, settingsFolder);

  presetFolder = settingsFolder;
  presetFolder += kPathSeparator;
  presetFolder += kPresetSubfolder;
  CreateFolder(*this, presetFolder);
}

void CreateFolder(const IMPlugPaths&, const std::string& folder) {
  // The outcome is not needed: a folder that could not be made shows up as a
  // failure of the first read or write in it.
  if (!PathExists(folder)) MakeDirectory(folder);
}

int32_t ReadIniSetting(const IMPlugPaths& paths, const char*, const char* key,
                       int32_t defaultValue) {
  if (key == nullptr) return defaultValue;

  std::string path = paths.settingsFolder;
  path += kPathSeparator;
  path += kSettingsFileName;
  FilePtr file(OpenFileForReading(path));
  if (!file) return defaultValue;

  int32_t result = defaultValue;
  char piece[kPieceBufferSize];
  while (std::fgets(piece, kPieceBufferSize, file.get()) != nullptr) {
    int32_t value = 0;
    if (ParseKeyValue(piece, key, value)) result = value;
  }
  return result;
}

std::u16string ToWideString(std::string utf8) {
  // Every UTF-16 unit comes from at least one byte, so a valid text always fits.
  std::u16string wide;
  wide.reserve(utf8.size());
  const std::size_t length = utf8.size();
  std::size_t i = 0;
  while (i < length) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    char32_t codePoint = 0;
    std::size_t continuationCount = 0;
    char32_t smallestAllowed = 0;
    if (lead < 0x80) {
      codePoint = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      codePoint = lead & 0x1F;
      continuationCount = 1;
      smallestAllowed = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      codePoint = lead & 0x0F;
      continuationCount = 2;
      smallestAllowed = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      codePoint = lead & 0x07;
      continuationCount = 3;
      smallestAllowed = 0x10000;
    } else {
      return {};
    }
    if (length - i - 1 < continuationCount) return {};
    for (std::size_t k = 1; k <= continuationCount; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) return {};
      codePoint = (codePoint << 6) | (next & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < smallestAllowed || codePoint > 0x10FFFF || surrogate) return {};

    if (codePoint >= 0x10000) {
      const char32_t offset = codePoint - 0x10000;
      wide.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
      wide.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
    } else {
      wide.push_back(static_cast<char16_t>(codePoint));
    }
    i += 1 + continuationCount;
  }
  return wide;
}

bool HasTextPrefix(const char* text, const char* prefix, bool ignoreCase) {
  if (text == nullptr || text[0] == '\0') return false;
  if (prefix == nullptr) return true;
  for (std::size_t i = 0; prefix[i] != '\0'; ++i) {
    if (text[i] == '\0') return false;
    int a = static_cast<unsigned char>(text[i]);
    int b = static_cast<unsigned char>(prefix[i]);
    if (ignoreCase) {
      a = std::tolower(a);
      b = std::tolower(b);
    }
    if (a != b) return false;
  }
  return true;
}
