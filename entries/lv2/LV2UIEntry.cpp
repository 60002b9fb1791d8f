// The export of the LV2 UI binary: the descriptor of the editor, an X11 UI
// that embeds the plug-in's editor in the host's window.

#include "core/VANTOnogpu.h"
#include "entries/lv2/Lv2Identity.h"

#include <cstring>
#include <string>

namespace {

const std::string& UIUri() {
  static const std::string uri = Lv2UIUri();
  return uri;
}

// The host gives the URI of the plug-in it wants a UI for; only this bundle's plug-in URI is
// accepted, compared by text.
LV2UI_Handle Instantiate(const LV2UI_Descriptor*, const char* pluginUri, const char*,
                         LV2UI_Write_Function writeFunction, LV2UI_Controller controller,
                         LV2UI_Widget* widget, const LV2_Feature* const* features) {
  static const std::string ownPlugin = Lv2PluginUri();
  if (pluginUri == nullptr || ownPlugin != pluginUri) return nullptr;
  VANTOnogpu* plugin = NewLv2Instance();
  if (plugin == nullptr) return nullptr;
  // The UI is built on a new instance of its own, separate from the audio side's instance.
  if (!plugin->InstantiateUI(ownPlugin.c_str(), writeFunction, controller, widget, features)) {
    // A failed UI is released through the same cleanup entry the descriptor gives the host, not by
    // delete.
    IPlugLV2::UICleanupProc(static_cast<IPlugLV2*>(plugin));
    return nullptr;
  }
  return static_cast<IPlugLV2*>(plugin);
}

} // namespace

extern "C" __attribute__((visibility("default"))) const LV2UI_Descriptor*
lv2ui_descriptor(uint32_t index) {
  // Built once on the first call; the URI text it points at lives in UIUri's static string for the
  // rest of the process.
  static const LV2UI_Descriptor descriptor{UIUri().c_str(), &Instantiate, &IPlugLV2::UICleanupProc,
                                           &IPlugLV2::UIPortEventProc,
                                           &IPlugLV2::UIExtensionDataProc};
  // The binary holds one UI, so every index but 0 ends the host's enumeration.
  return index == 0 ? &descriptor : nullptr;
}
