/*
 * Sets up a guarded region on Linux. It maps readable + 1 anonymous read-write pages, then makes
 * the page at Guard() inaccessible, and the destructor unmaps the same length.
 */
#include "support/GuardedPages.h"

#include <sys/mman.h>
#include <unistd.h>

GuardedPages::GuardedPages(size_t readablePages)
    : readable(readablePages), page(static_cast<size_t>(sysconf(_SC_PAGESIZE))) {
  void* mapped = mmap(nullptr, (readable + 1) * page, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // On failure, memory keeps its prior value and no protection is applied.
  if (mapped == MAP_FAILED) return;
  memory = static_cast<char*>(mapped);
  mprotect(Guard(), page, PROT_NONE);
}

GuardedPages::~GuardedPages() {
  // The length must match the one given to mmap, so it is recomputed from the same two fields.
  if (memory) munmap(memory, (readable + 1) * page);
}
