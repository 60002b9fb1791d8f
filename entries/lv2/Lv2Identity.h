#pragma once

#include "core/VANTOnogpu.h"
#include "editor/MakerWebSite.h"

#include <exception>

#include <string>

// The names under which LV2 hosts know the plug-in and its editor, under the
// maker's web site, and the files of the bundle.
inline std::string Lv2PluginUri() {
  return std::string(kMakerWebHost) + "/plugins/VANTOnogpu";
}
inline std::string Lv2UIUri() {
  return Lv2PluginUri() + "#ui";
}
inline constexpr const char* kLv2BundleName = "VANTOnogpu.lv2";
inline constexpr const char* kLv2PluginBinary = "VANTOnogpu.so";
inline constexpr const char* kLv2UIBinary = "VANTOnogpu_ui.so";

// A new instance for either half of the bundle, made under the process-wide
// creation lock; none when the construction failed (no exception may cross
// into the host).
inline VANTOnogpu* NewLv2Instance() {
  try {
    return CreatePluginInstance(InstanceInfo{});
  } catch (const std::exception&) {
    return nullptr;
  }
}
