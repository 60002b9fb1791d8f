/*
 * Keeps the loader's handle in one atomic slot for setter and reader.
 */
#include "framework/vst3/ModuleHandle.h"

#include <atomic>

namespace {
std::atomic<void*> moduleHandle{nullptr};
}

void SetModuleHandle(void* handle) {
  moduleHandle.store(handle);
}

void* LoadedModuleHandle() {
  return moduleHandle.load();
}
