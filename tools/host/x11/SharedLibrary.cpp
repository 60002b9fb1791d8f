/*
 * Loads a shared object with dlopen, looks symbols up with dlsym and closes it when destroyed; a
 * VST 3 module is entered through ModuleEntry with the library's handle, and its ModuleExit is
 * handed back for the caller.
 */
#include "tools/host/SharedLibrary.h"

#include "tools/host/HostError.h"

#include <dlfcn.h>

SharedLibrary::SharedLibrary(const std::string& libraryPath) : path(libraryPath) {
  // RTLD_NOW resolves every symbol at load, so unresolved ones fail here rather than later;
  // RTLD_LOCAL keeps the plug-in's symbols out of the global namespace.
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
  // Clears any earlier error so a later dlerror reports only this lookup.
  dlerror();
  return dlsym(handle, name);
}

const char* const kVst3BundleArchFolder = "x86_64-linux";
const char* const kVst3ModuleExtension = ".so";

Vst3ModuleExit EnterVst3Module(const SharedLibrary& library) {
  auto entry = reinterpret_cast<bool (*)(void*)>(library.Symbol("ModuleEntry"));
  auto exit = reinterpret_cast<Vst3ModuleExit>(library.Symbol("ModuleExit"));
  if (entry == nullptr || exit == nullptr)
    throw HostError(library.Path() +
                    " exports no ModuleEntry and ModuleExit, which Linux hosts require");
  // ModuleEntry receives the dlopen handle; a false result throws, and otherwise ModuleExit is
  // returned for when the module is left.
  if (!entry(library.Handle())) throw HostError("ModuleEntry returned false");
  return exit;
}
