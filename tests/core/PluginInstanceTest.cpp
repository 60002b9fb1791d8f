// Construction of the plug-in: folders, the "HasUI" setting, bus labels, the
// editor-open hooks, and instances created from several threads at once.

#include "core/VANTOnogpu.h"
#include "state/PresetFile.h"
#include "support/ScopedDataHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Fixture whose ScopedDataHome is the base of the settings folder, VANTOnogpu, which holds
// plugin.ini.
class PluginInstanceTest : public ::testing::Test {
protected:
  ScopedDataHome dataHome;

  fs::path SettingsFolder() const { return dataHome.path() / "VANTOnogpu"; }
  void WriteIni(const std::string& text) {
    fs::create_directories(SettingsFolder());
    // Binary mode keeps the text's "\n" line ends exactly as written.
    std::ofstream(SettingsFolder() / "plugin.ini", std::ios::binary) << text;
  }
  std::unique_ptr<VANTOnogpu> Create() {
    // CreatePluginInstance hands back a pointer, which is owned here by a unique_ptr.
    return std::unique_ptr<VANTOnogpu>(CreatePluginInstance(InstanceInfo{}));
  }
};

TEST_F(PluginInstanceTest, FirstStartCreatesBothFolders) {
  auto plugin = Create();
  EXPECT_EQ(plugin->settingsFolder, SettingsFolder().string());
  // Presets go into a VST3 subfolder of the settings folder. Both folders are created when
  // missing.
  EXPECT_EQ(plugin->presetFolder, (SettingsFolder() / "VST3").string());
  EXPECT_TRUE(fs::is_directory(plugin->settingsFolder));
  EXPECT_TRUE(fs::is_directory(plugin->presetFolder));
  // ownerPlugin points back at the instance itself.
  EXPECT_EQ(plugin->ownerPlugin, plugin.get());
}

TEST_F(PluginInstanceTest, HasUiSettingDecidesWhetherThereIsAnEditor) {
  const struct {
    const char* ini; // nullptr: no file
    bool hasUI;
  } cases[] = {
      {nullptr, true},     {"HasUI=0\n", false},         {"HasUI=1\n", true},
      {"Other=0\n", true}, {"HasUI=0\nHasUI=1\n", true}, {"HasUI=1\nHasUI=0\n", false},
  };
  // With no file, or no HasUI key, the editor stays on. When the key is repeated, the last line
  // wins: HasUI=0 followed by HasUI=1 gives an editor.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini ? c.ini : "(no file)");
    std::error_code ignored;
    // Removes the previous case's file. The error code keeps a missing file from throwing.
    fs::remove(SettingsFolder() / "plugin.ini", ignored);
    if (c.ini) WriteIni(c.ini);
    EXPECT_EQ(Create()->HasUI(), c.hasUI);
  }
}

TEST_F(PluginInstanceTest, ProcessorStartsAtTheFrameworkDefaults) {
  auto plugin = Create();
  EXPECT_EQ(plugin->processorState.lastSampleRate, 44100.0);
  EXPECT_EQ(plugin->processorState.lastBlockSize, 0);
  // The dim ramp is 44100 samples long, equal to the starting sample rate. With no host set,
  // GetHost returns −1.
  EXPECT_EQ(plugin->processorState.dimRamp.lengthSamples, 44100);
  EXPECT_EQ(plugin->GetLatency(), 0);
  EXPECT_EQ(plugin->GetHost(), -1);
}

TEST_F(PluginInstanceTest, BusLabelsAreTheFrameworkDefaults) {
  auto plugin = Create();
  const struct {
    bool input;
    int bus, nBuses;
    const char* label;
  } cases[] = {
      {true, 1, 2, "Aux"},     {true, 0, 2, "Main"},      {true, 0, 1, "Input"},
      {true, 2, 3, "Input 2"}, {false, 3, 5, "Output 3"}, {false, 0, 1, "Output"},
  };
  // Input bus 1 of 2 is "Aux" and bus 0 of 2 is "Main". A lone bus is "Input" or "Output". Any
  // other bus gets its direction and number, as in "Input 2" or "Output 3".
  for (const auto& c : cases) {
    std::string label;
    plugin->GetBusLabel(c.input, c.bus, c.nBuses, label);
    EXPECT_EQ(label, c.label);
  }
}

TEST_F(PluginInstanceTest, TwoThreadsCreatingInstancesEachGetACompleteInstance) {
  // HasUI=0 leaves every instance in this test without an editor.
  WriteIni("HasUI=0\n");
  {
    // A default preset file in the shared folder, saved by an earlier instance.
    auto earlier = Create();
    earlier->GetParam(kParamProcessingMode)->SetPlainValue(3.0);
    earlier->GetParam(kParamXOver2)->SetPlainValue(900.0);
    // The default preset saved here holds mode 3 and crossover 2 at 900. Both new instances must
    // load it from the shared folder.
    ASSERT_TRUE(SaveDefaultPreset(*earlier, earlier->presetFolder));
  }

  std::unique_ptr<VANTOnogpu> a, b;
  // Two threads create instances at the same time from the same folder. Each must come out whole,
  // with every parameter, the saved values, the Init preset and one extra parameter.
  std::thread first([&] { a = Create(); });
  std::thread second([&] { b = Create(); });
  first.join();
  second.join();
  ASSERT_TRUE(a && b);
  for (const VANTOnogpu* plugin : {a.get(), b.get()}) {
    EXPECT_FALSE(plugin->HasUI());
    EXPECT_EQ(plugin->settingsFolder, SettingsFolder().string());
    ASSERT_EQ(plugin->NParams(), kNumParams);
    EXPECT_EQ(plugin->GetParam(kParamProcessingMode)->Value(), 3.0);
    EXPECT_EQ(plugin->GetParam(kParamXOver2)->Value(), 900.0);
    // dimDb was left untouched before saving, so −18 shows that the unchanged value came through
    // as well.
    EXPECT_EQ(plugin->GetParam(kParamDimDb)->Value(), -18.0);
    ASSERT_NE(plugin->GetPreset(0), nullptr);
    EXPECT_EQ(plugin->GetPreset(0)->name, "Init");
    EXPECT_EQ(plugin->extraParams.size(), 1u);
  }
}

} // namespace
