// A preset file loaded as a new setting (not at construction) ends with every
// value sent to the host and to the editor's controls, in every build.

#include "state/PresetFile.h"
#include "support/PluginWithEditor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace {

TEST(PresetLoadPerBuild, APlainLoadSendsEveryValueToTheHostAndTheEditor) {
  PluginWithEditor fixture;
  RecordingPlugin& plugin = fixture.plugin;
  // Six parameters leave their defaults, one a routing entry two past the first; every other
  // parameter must come back at its default.
  const std::map<int, double> changed{{kParamProcessingMode, 3.0}, {kParamXOver2, 900.0},
                                      {kParamDimDb, -30.0},        {kParamOutputVolume, 6.0},
                                      {kParamSwap, 1.0},           {kParamRouteFirst + 2, 4.0}};
  for (const auto& [idx, value] : changed) plugin.GetParam(idx)->SetPlainValue(value);
  const std::string path = plugin.presetFolder + "/loud.mtp";
  ASSERT_TRUE(SavePresetXMLFile(plugin, path, "Loud"));

  // Everything is reset first, so only the loaded file can bring the changed values back.
  for (int i = 0; i < kNumParams; ++i) {
    IParam* param = plugin.GetParam(i);
    param->SetPlainValue(param->DefaultValue());
  }
  fixture.OpenEditor();
  // Cleared after the editor opens, so only what the load sends is checked.
  plugin.hostTold.clear();

  std::string name;
  ASSERT_TRUE(_LoadPresetXML(plugin, path, name, false, false, false));
  EXPECT_EQ(name, "Loud");

  std::map<int, double> lastTold;
  // A parameter may be told more than once; the map keeps the last value, the one the host ends
  // on.
  for (const auto& [idx, normalized] : plugin.hostTold) lastTold[idx] = normalized;
  for (int i = 0; i < kNumParams; ++i) {
    SCOPED_TRACE(plugin.GetParam(i)->GetParamName());
    const auto found = changed.find(i);
    const double plain =
        found != changed.end() ? found->second : plugin.GetParam(i)->DefaultValue();
    EXPECT_EQ(plugin.GetParam(i)->Value(), plain);
    // Host and control both get the normalized form of the plain value, so one expected number
    // serves both checks.
    const double normalized = fixture.Normalized(i, plain);
    ASSERT_EQ(lastTold.count(i), 1u) << "the host was not told";
    EXPECT_DOUBLE_EQ(lastTold[i], normalized);
    EXPECT_DOUBLE_EQ(fixture.ControlOf(i)->GetValue(), normalized);
  }
  // Processing mode 3 reaching the settings shows the mode's handler ran during the recall, not
  // only the parameter store.
  EXPECT_EQ(plugin.settings.processingMode, 3); // the recall ran the handler
}

} // namespace
