#pragma once

#include <cstddef>

// Pages of memory of which the last cannot be read or written: any access to
// it faults. The readable ones come first.
class GuardedPages {
public:
  explicit GuardedPages(size_t readablePages);
  ~GuardedPages();
  GuardedPages(const GuardedPages&) = delete;
  GuardedPages& operator=(const GuardedPages&) = delete;

  // Null when the memory could not be had.
  char* Start() const { return memory; }
  // The first byte of the unreadable page.
  char* Guard() const { return memory ? memory + readable * page : nullptr; }
  size_t PageSize() const { return page; }

private:
  size_t readable;
  size_t page = 0;
  char* memory = nullptr;
};
