/*
 * Opens a library with dlopen, looks up its exports and closes it in the destructor; copying is
 * deleted, so each handle is closed once.
 */
#include "tools/host/SharedLibrary.h"

#include "tools/host/HostError.h"

#include <dlfcn.h>

SharedLibrary::SharedLibrary(const std::string& libraryPath) : path(libraryPath) {
  handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    throw HostError("cannot load " + path + ": " + (reason ? reason : "unknown error"));
  }
}

SharedLibrary::~SharedLibrary() {
  dlclose(handle);
}

void* SharedLibrary::Symbol(const char* name) const {
  dlerror();
  return dlsym(handle, name);
}
