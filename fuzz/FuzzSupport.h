#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

// Helpers shared by the fuzz targets.

// A fresh folder for the run (under /dev/shm when it exists, so the targets
// that write a file per input stay fast). Not removed: the run may be stopped
// at any moment, and the folder is small.
inline std::string MakeFuzzFolder() {
  std::string pattern =
      std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/vanto-fuzz-XXXXXX";
  if (FILE* probe = std::fopen("/dev/shm", "r")) {
    std::fclose(probe);
    pattern = "/dev/shm/vanto-fuzz-XXXXXX";
  }
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

inline void WriteFuzzFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

// Stops the run with a message: libFuzzer keeps the input that got here.
#define FUZZ_CHECK(condition)                                                                      \
  do {                                                                                             \
    if (!(condition)) {                                                                            \
      std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);          \
      std::abort();                                                                                \
    }                                                                                              \
  } while (false)
