#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

// A text placed so that its last byte, followed by guardBytes zero bytes, ends
// right before an unreadable page: any read past the guard faults.
class GuardPageText {
public:
  GuardPageText(const std::string& text, size_t guardBytes) {
    page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* mapped =
        mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return;
    memory = static_cast<char*>(mapped);
    mprotect(memory + page, page, PROT_NONE);
    start = memory + page - text.size() - guardBytes;
    std::memcpy(start, text.data(), text.size());
    std::memset(start + text.size(), 0, guardBytes);
  }
  ~GuardPageText() {
    if (memory) munmap(memory, 2 * page);
  }
  const char* Text() const { return start; }

private:
  size_t page = 0;
  char* memory = nullptr;
  char* start = nullptr;
};
