// The exports of the VST 3 module: the factory and the loader's entry and exit calls.

#include "core/VANTOnogpu.h"
#include "entries/vst3/VST3ClassRecord.h"
#include "framework/vst3/ModuleHandle.h"
#include "framework/vst3/PluginFactory.h"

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

// Keeps the module's handle for hosts that do not call ModuleEntry (every
// Windows host: there the loader calls InitDll after loading the module).
VANTO_EXPORT bool InitDll() {
  if (LoadedModuleHandle() == nullptr) SetModuleHandle(FindOwnModuleHandle());
  return true;
}

VANTO_EXPORT bool ExitDll() {
  return true;
}
