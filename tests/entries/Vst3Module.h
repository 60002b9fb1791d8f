#pragma once

// The VST 3 deliverable opened the way a Linux host opens it: dlopen of the
// bundle's shared library, ModuleEntry with the handle, GetPluginFactory; on
// close ModuleExit and dlclose. The plug-in's data folder goes to a fresh
// temporary XDG_DATA_HOME for the life of the object.

#include "framework/vst3/Vst3Factory.h"
#include "support/ScopedEnvVar.h"
#include "support/ScopedTempFolder.h"

#include <dlfcn.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

class Vst3Module {
public:
  using GetFactoryFunc = vst3::IPluginFactory* (*)();
  using EntryFunc = bool (*)(void*);
  using ExitFunc = bool (*)();

  static std::string LibraryPath() {
    const char* env = std::getenv("VANTO_OUT_DIR");
    std::string out = (env && env[0]) ? env : VANTO_OUT_DIR;
    return out + "/VANTOnogpu.vst3/Contents/x86_64-linux/VANTOnogpu.so";
  }

  Vst3Module() : dataHome("XDG_DATA_HOME", dataFolder.str()) {
    handle = dlopen(LibraryPath().c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) throw std::runtime_error(std::string("dlopen failed: ") + dlerror());
    getFactory = reinterpret_cast<GetFactoryFunc>(dlsym(handle, "GetPluginFactory"));
    moduleEntry = reinterpret_cast<EntryFunc>(dlsym(handle, "ModuleEntry"));
    moduleExit = reinterpret_cast<ExitFunc>(dlsym(handle, "ModuleExit"));
    if (!getFactory || !moduleEntry || !moduleExit)
      throw std::runtime_error("the module lacks an entry");
    if (!moduleEntry(handle)) throw std::runtime_error("ModuleEntry refused");
  }
  ~Vst3Module() {
    moduleExit();
    dlclose(handle);
  }
  Vst3Module(const Vst3Module&) = delete;
  Vst3Module& operator=(const Vst3Module&) = delete;

  void* Symbol(const char* name) const { return dlsym(handle, name); }
  const ScopedTempFolder& DataFolder() const { return dataFolder; }

  void* handle = nullptr;
  GetFactoryFunc getFactory = nullptr;
  EntryFunc moduleEntry = nullptr;
  ExitFunc moduleExit = nullptr;

private:
  ScopedTempFolder dataFolder;
  ScopedEnvVar dataHome;
};
