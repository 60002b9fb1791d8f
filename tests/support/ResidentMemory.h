#pragma once

// The resident memory of this process, for tests that bound what repeated
// work keeps.

#include <gtest/gtest.h>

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

// What re-opening an editor many times may add to the resident memory after
// the first open: within 10 MB, since a re-open reuses what the first one
// made. Prints both figures; under AddressSanitizer, which holds freed memory
// in quarantine and pads every block, the resident memory says nothing about
// what the editor keeps, and the check is skipped.
inline void ExpectReopeningKeptTheMemoryFlat(long afterFirstOpenKb, long afterCyclesKb,
                                             int cycles) {
  std::printf("resident memory after the first open %ld kB, after %d re-opens %ld kB\n",
              afterFirstOpenKb, cycles, afterCyclesKb);
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the bound on resident memory means nothing under AddressSanitizer";
#else
  constexpr long kBoundKb = 10 * 1024;
  EXPECT_LE(afterCyclesKb - afterFirstOpenKb, kBoundKb);
#endif
}
