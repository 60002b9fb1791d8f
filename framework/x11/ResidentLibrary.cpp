#include "framework/ResidentLibrary.h"

#include <dlfcn.h>

void KeepThisLibraryLoaded() {
  static const bool kept = [] {
    static const int anchor = 0;
    Dl_info info{};
    if (dladdr(&anchor, &info) == 0 || info.dli_fname == nullptr) return false;
    // Asked to load an object again with RTLD_NODELETE, the loader marks it
    // as never to be unloaded; the handle itself is not needed. The program
    // is no object it finds by that name.
    void* handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    if (handle == nullptr) return false;
    dlclose(handle);
    return true;
  }();
  (void)kept;
}
