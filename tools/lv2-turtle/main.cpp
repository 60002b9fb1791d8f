// Writes the Turtle files of the LV2 bundle (manifest, plug-in description,
// presets) into the folder given, from a fresh instance of the LV2 build.

#include "core/VANTOnogpu.h"
#include "entries/lv2/Lv2Identity.h"
#include "framework/lv2/Lv2Turtle.h"

#include <cstdio>
#include <memory>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s BUNDLE-FOLDER\n", argv[0]);
    return 2;
  }
  std::unique_ptr<VANTOnogpu> plugin(CreatePluginInstance(InstanceInfo{}));
  Lv2BundleNames names;
  names.pluginUri = Lv2PluginUri();
  names.uiUri = Lv2UIUri();
  names.pluginBinary = kLv2PluginBinary;
  names.uiBinary = kLv2UIBinary;
  std::string error;
  if (!WriteLv2Bundle(*plugin, names, argv[1], error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
