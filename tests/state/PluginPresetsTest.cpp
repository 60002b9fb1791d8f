// The plug-in's presets at construction: the built-in "Init" preset and the
// default preset file.

#include "core/VANTOnogpu.h"
#include "state/PresetFile.h"
#include "support/PluginStateValues.h"
#include "support/ScopedDataHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

class PluginPresetsTest : public ::testing::Test {
protected:
  ScopedDataHome dataHome;

  static std::unique_ptr<VANTOnogpu> Create() {
    return std::make_unique<VANTOnogpu>(InstanceInfo{});
  }
  static std::vector<double> Values(const VANTOnogpu& plugin) {
    std::vector<double> values;
    for (int i = 0; i < plugin.NParams(); ++i) values.push_back(plugin.GetParam(i)->Value());
    return values;
  }
  static std::vector<double> Defaults(const VANTOnogpu& plugin) {
    std::vector<double> values;
    for (int i = 0; i < plugin.NParams(); ++i) values.push_back(plugin.GetParam(i)->DefaultValue());
    return values;
  }
  // The values a chunk holds, read by a separate instance.
  std::vector<double> ValuesIn(const ByteBlock& chunk) {
    auto reader = Create();
    EXPECT_EQ(reader->UnserializeStateChunk(chunk, 0), chunk.Size());
    return Values(*reader);
  }
  // Writes the default file of a plug-in holding the non-default values.
  std::string WriteDefaultFile() {
    auto writer = Create();
    for (int i = 0; i < kNumParams; ++i)
      writer->GetParam(i)->SetPlainValue(kNonDefaultValues[static_cast<size_t>(i)]);
    EXPECT_TRUE(SaveDefaultPreset(*writer, writer->presetFolder));
    return DefaultPresetPath(writer->presetFolder);
  }
};

TEST_F(PluginPresetsTest, WithoutDefaultFileSlotZeroTemplateAndInitAreIdentical) {
  auto plugin = Create();
  const PresetCollection& collection = plugin->presetCollection;
  ASSERT_EQ(collection.builtPresets.size(), 1u);
  const PresetRecord& slot0 = *plugin->GetPreset(0);
  const PresetRecord& init = *collection.builtPresets[0];

  for (const PresetRecord* record : {&slot0, &init, &collection.templatePreset}) {
    EXPECT_TRUE(record->initialized);
    EXPECT_EQ(record->name, "Init");
  }
  EXPECT_TRUE(slot0.chunk == collection.templatePreset.chunk);
  EXPECT_TRUE(init.chunk == collection.templatePreset.chunk);

  // All 34 defaults under the name "Init": the same bytes the live state gives.
  ByteBlock live;
  ASSERT_TRUE(plugin->SerializeStateChunk(live));
  EXPECT_TRUE(live == slot0.chunk);
  EXPECT_EQ(ValuesIn(slot0.chunk), Defaults(*plugin));
  EXPECT_EQ(Values(*plugin), Defaults(*plugin));
}

TEST_F(PluginPresetsTest, DefaultFileValuesReachParametersAndSlotZero) {
  WriteDefaultFile();
  auto plugin = Create();
  const std::vector<double> expected(kNonDefaultValues.begin(), kNonDefaultValues.end());
  EXPECT_EQ(Values(*plugin), expected);
  EXPECT_EQ(plugin->GetPreset(0)->name, "Init");
  EXPECT_EQ(ValuesIn(plugin->GetPreset(0)->chunk), expected);
  // The built "Init" keeps the defaults.
  EXPECT_EQ(ValuesIn(plugin->presetCollection.templatePreset.chunk), Defaults(*plugin));

  // No handler ran: the editor scale follows parameter 0, the mirrors do not.
  EXPECT_EQ(plugin->guiScale, 1.5);
  EXPECT_EQ(plugin->settings.processingMode, 0);
}

TEST_F(PluginPresetsTest, DefaultFileWithByteOrderMarkIsIgnored) {
  const std::string path = WriteDefaultFile();
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF" << bytes;

  auto plugin = Create();
  EXPECT_EQ(Values(*plugin), Defaults(*plugin));
  EXPECT_TRUE(plugin->GetPreset(0)->chunk == plugin->presetCollection.templatePreset.chunk);
}

} // namespace
