#include "core/VANTOnogpu.h"
#include "framework/standalone/StandaloneApp.h"

// The standalone program: the plug-in as a JACK application.
int main(int argc, char** argv) {
  StandaloneEntry entry;
  entry.createPlugin = [] {
    return std::unique_ptr<IPlugAPP>(CreatePluginInstance(InstanceInfo{}));
  };
  // The state lives beside the standalone's presets in the plug-in's data folder.
  entry.defaultStateFile = [](IPlugAPP& plugin) {
    return static_cast<VANTOnogpu&>(plugin).presetFolder + "/standalone.state";
  };
  return RunStandalone(argc, argv, entry);
}
