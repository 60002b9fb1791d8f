// The export of the LV2 plug-in binary: the descriptor of the audio side.

#include "core/VANTOnogpu.h"
#include "entries/lv2/Lv2Identity.h"

#include <string>

namespace {

const std::string& PluginUri() {
  static const std::string uri = Lv2PluginUri();
  return uri;
}

// A new instance for the host, created under the process-wide creation lock;
// a rate the plug-in does not run at, or a failed construction, gives none.
LV2_Handle Instantiate(const LV2_Descriptor*, double sampleRate, const char*,
                       const LV2_Feature* const* features) {
  VANTOnogpu* plugin = NewLv2Instance();
  if (plugin == nullptr) return nullptr;
  if (!plugin->InstantiatePlugin(PluginUri().c_str(), sampleRate, features)) {
    delete plugin;
    return nullptr;
  }
  return static_cast<IPlugLV2*>(plugin);
}

} // namespace

extern "C" __attribute__((visibility("default"))) const LV2_Descriptor*
lv2_descriptor(uint32_t index) {
  static const LV2_Descriptor descriptor{PluginUri().c_str(),        &Instantiate,
                                         &IPlugLV2::ConnectPortProc, &IPlugLV2::ActivateProc,
                                         &IPlugLV2::RunProc,         &IPlugLV2::DeactivateProc,
                                         &IPlugLV2::CleanupProc,     &IPlugLV2::ExtensionDataProc};
  return index == 0 ? &descriptor : nullptr;
}
