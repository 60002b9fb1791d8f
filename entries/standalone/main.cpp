#include "core/VANTOnogpu.h"
#include "framework/graphics/EmbeddedResource.h"
#include "framework/standalone/StandaloneApp.h"

// The program's icon, compiled in by the build.
extern const EmbeddedResource kProgramIcon[];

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
  // Its windows carry the class the menu entry names (StartupWMClass) and the
  // menu entry's icon.
  entry.windowInstance = "vantonogpu";
  entry.windowClass = "VANTOnogpu";
  entry.iconPng = kProgramIcon[0].data;
  entry.iconPngSize = kProgramIcon[0].size;
  return RunStandalone(argc, argv, entry);
}
