// The exports of the VST 3 module: the factory and the loader's entry and exit calls.

#include "core/VANTOnogpu.h"
#include "entries/vst3/VST3ClassRecord.h"
#include "framework/vst3/ModuleHandle.h"
#include "framework/vst3/PluginFactory.h"

#include <dlfcn.h>

#define VANTO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The factory's create-instance function: one new plug-in, created under the
// process-wide creation lock, handed out as its audio processor. An exception
// from the construction passes on to the factory.
vst3::FUnknown* CreateInstance(void*) {
  VANTOnogpu* plugin = CreatePluginInstance(InstanceInfo{});
  return static_cast<vst3::IAudioProcessor*>(plugin);
}

} // namespace

VANTO_EXPORT vst3::IPluginFactory* GetPluginFactory() {
  if (PluginFactory* existing = PluginFactory::Current()) {
    existing->addRef();
    return existing;
  }
  auto* factory = new PluginFactory(FactoryInfo());
  PluginFactory::SetCurrent(factory);
  factory->RegisterClass(FillClassInfo(kPluginClassId), CreateInstance, nullptr);
  return factory;
}

// Called by Linux hosts right after opening the module, with its handle.
VANTO_EXPORT bool ModuleEntry(void* sharedLibraryHandle) {
  SetModuleHandle(sharedLibraryHandle);
  return true;
}

VANTO_EXPORT bool ModuleExit() {
  return true;
}

// Keeps the module's handle for hosts that do not call ModuleEntry.
VANTO_EXPORT bool InitDll() {
  if (GetModuleHandle() == nullptr) {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&InitDll), &info) != 0 && info.dli_fname != nullptr) {
      if (void* handle = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD)) {
        SetModuleHandle(handle);
        dlclose(handle); // the module stays loaded; only the extra reference goes
      }
    }
  }
  return true;
}

VANTO_EXPORT bool ExitDll() {
  return true;
}
