#pragma once

#include "support/GuardedPages.h"

#include <cstddef>
#include <cstring>
#include <string>

// A text placed so that its last byte, followed by guardBytes zero bytes, ends
// right before an unreadable page: any read past the guard faults.
class GuardPageText {
public:
  GuardPageText(const std::string& text, size_t guardBytes) {
    if (pages.Start() == nullptr) return;
    start = pages.Guard() - text.size() - guardBytes;
    std::memcpy(start, text.data(), text.size());
    std::memset(start + text.size(), 0, guardBytes);
  }
  const char* Text() const { return start; }

private:
  GuardedPages pages{1};
  char* start = nullptr;
};
