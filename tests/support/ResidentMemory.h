#pragma once

// The resident memory of this process, for tests that bound what repeated
// work keeps.

#include <cstdio>

// The resident memory in kB, or -1.
inline long ResidentKb() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return -1;
  long kb = -1;
  char line[256];
  while (std::fgets(line, sizeof line, status) != nullptr)
    if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) break;
  std::fclose(status);
  return kb;
}
