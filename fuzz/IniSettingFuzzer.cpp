// Arbitrary "plugin.ini" files handed to the settings reader. Without a
// "HasUI=" in the file the default comes back.

#include "FuzzSupport.h"

#include "core/IMPlugPaths.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

IMPlugPaths* paths = nullptr;
std::string iniPath;

bool Contains(const uint8_t* data, size_t size, const char* text) {
  const size_t length = std::strlen(text);
  for (size_t i = 0; i + length <= size; ++i)
    if (std::memcmp(data + i, text, length) == 0) return true;
  return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  paths = new IMPlugPaths;
  paths->settingsFolder = MakeFuzzFolder();
  iniPath = paths->settingsFolder + "/plugin.ini";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  WriteFuzzFile(iniPath, data, size);
  const int32_t value = ReadIniSetting(*paths, "GUI", "HasUI", 12345);
  if (!Contains(data, size, "HasUI=")) FUZZ_CHECK(value == 12345);
  return 0;
}
