#include "core/VANTOnogpu.h"
#include "entries/vst2/FillEmptyPresets.h"
#include "framework/vst2/AEffect.h"

#include <algorithm>

// The VST 2.4 entry: creates one instance with the host's callback and hands
// the host its effect record.
extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(AudioMasterCallback host) {
  InstanceInfo info;
  info.hostCallback = reinterpret_cast<void*>(host);
  // Construction runs under the process-wide creation lock; an exception
  // leaves with the lock released and the memory freed.
  VANTOnogpu* plug = CreatePluginInstance(info);
  if (plug == nullptr) return nullptr;

  FillEmptyPresets(*plug);
  AEffect& effect = plug->GetEffect();
  effect.numPrograms = std::max(effect.numPrograms, 1);
  return &effect;
}

// Older hosts look the entry up by the name "main". A C++ function cannot be
// called main and return a pointer, so the symbol name is given directly.
extern "C" __attribute__((visibility("default"))) AEffect*
VSTMainAlias(AudioMasterCallback host) __asm__("main");

AEffect* VSTMainAlias(AudioMasterCallback host) {
  return VSTPluginMain(host);
}
