#include "framework/vst3/ModuleHandle.h"

#include <dlfcn.h>

void* FindOwnModuleHandle() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&FindOwnModuleHandle), &info) == 0 ||
      info.dli_fname == nullptr)
    return nullptr;
  void* handle = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
  if (handle != nullptr) dlclose(handle); // the module stays loaded; only the extra reference goes
  return handle;
}
