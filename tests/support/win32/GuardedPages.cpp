/*
 * Sets up a guarded region on Windows. It reserves and commits readable + 1 pages read-write, then
 * makes the page at Guard() inaccessible, and the destructor releases the whole region.
 */
#include "support/GuardedPages.h"

#include <windows.h>

GuardedPages::GuardedPages(size_t readablePages) : readable(readablePages) {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  // Uses the system page size, so the protection covers exactly one whole page.
  page = info.dwPageSize;
  memory = static_cast<char*>(
      VirtualAlloc(nullptr, (readable + 1) * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  // If allocation fails, memory stays null and the destructor frees nothing.
  if (memory == nullptr) return;
  DWORD old = 0;
  VirtualProtect(Guard(), page, PAGE_NOACCESS, &old);
}

GuardedPages::~GuardedPages() {
  if (memory) VirtualFree(memory, 0, MEM_RELEASE);
}
