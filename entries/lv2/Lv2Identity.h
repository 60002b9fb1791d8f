#pragma once

#include "editor/MakerWebSite.h"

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
