// The state of the real plug-in: every parameter through the state chunk, the
// printed text of all 34 parameters, and the default preset file.

#include "core/VANTOnogpu.h"
#include "state/PresetBuilders.h"
#include "state/PresetFile.h"
#include "support/PluginStateValues.h"
#include "support/ScopedDataHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The plug-in with its handler calls recorded on the way through.
class RecordingPlugin : public VANTOnogpu {
public:
  // Builds the real plug-in from an empty InstanceInfo, so every parameter starts at its default.
  RecordingPlugin() : VANTOnogpu(InstanceInfo{}) {}
  // Records the index and source of each call before passing it to the base handler, so tests can
  // check the order of reports while the plug-in's own mirrors still update.
  void OnParamChange(int paramIdx, ParamSource source, int sampleOffset) override {
    changes.push_back({paramIdx, source});
    VANTOnogpu::OnParamChange(paramIdx, source, sampleOffset);
  }
  std::vector<std::pair<int, ParamSource>> changes;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class PluginStateTest : public ::testing::Test {
protected:
  ScopedDataHome dataHome;

  // Sets each of the kNumParams parameters to its entry in kNonDefaultValues as a plain value; the
  // first test then confirms that every one differs from its default.
  static void SetNonDefaultValues(VANTOnogpu& plugin) {
    for (int i = 0; i < kNumParams; ++i)
      plugin.GetParam(i)->SetPlainValue(kNonDefaultValues[static_cast<size_t>(i)]);
  }
  static std::vector<double> Values(const VANTOnogpu& plugin) {
    std::vector<double> values;
    for (int i = 0; i < plugin.NParams(); ++i) values.push_back(plugin.GetParam(i)->Value());
    return values;
  }
};

// One instance saves its state and a fresh instance restores it. The restore must call
// OnParamChange once for each parameter, in index order and with kPresetRecall, so the handler
// sees the values as they are restored.
TEST_F(PluginStateTest, EveryParameterSurvivesSaveAndRestore) {
  RecordingPlugin source;
  ASSERT_EQ(source.NParams(), kNumParams);
  SetNonDefaultValues(source);
  for (int i = 0; i < kNumParams; ++i)
    ASSERT_NE(source.GetParam(i)->Value(), source.GetParam(i)->DefaultValue()) << i;
  ByteBlock chunk;
  ASSERT_TRUE(source.SerializeStateChunk(chunk));

  RecordingPlugin target;
  EXPECT_EQ(target.UnserializeStateChunk(chunk, 0), chunk.Size());
  EXPECT_EQ(Values(target), Values(source));
  // Exactly kNumParams calls: a parameter reported twice, or one skipped, would change the count.
  ASSERT_EQ(target.changes.size(), static_cast<size_t>(kNumParams));
  for (int i = 0; i < kNumParams; ++i) {
    EXPECT_EQ(target.changes[static_cast<size_t>(i)].first, i);
    EXPECT_EQ(target.changes[static_cast<size_t>(i)].second, kPresetRecall);
  }
  // The handler saw the restored values: its mirrors follow them.
  EXPECT_EQ(target.settings.processingMode, 5);
  EXPECT_EQ(target.settings.crossoverHz[3], 12000.0);
}

TEST_F(PluginStateTest, StateTextListsAll34ParametersInOrder) {
  RecordingPlugin plugin;
  ByteBlock block;
  ASSERT_TRUE(SerializeParams2XMLString(plugin, block));
  // The first four bytes of the block are skipped; only the bytes after them are read as the XML
  // text.
  const std::string text(reinterpret_cast<const char*>(block.GetData()) + 4,
                         static_cast<size_t>(block.Size() - 4));
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 44u);
  // getline drops a final newline, so this check is what shows that the text ends with one.
  ASSERT_EQ(text.back(), '\n');

  EXPECT_EQ(lines[0], "<?xml version=\"1.0\" ?>");
  EXPECT_EQ(lines[1], "<PresetXMLTree version=\"1\">");
  EXPECT_EQ(lines[2], "    <PluginVendor>Marlowtone</PluginVendor>");
  EXPECT_EQ(lines[3], "    <PluginName>VANTOnogpu</PluginName>");
  EXPECT_EQ(lines[4], "    <PluginVersion>v2.7.7</PluginVersion>");
  EXPECT_EQ(lines[5], "    <Preset name=\"" + plugin.GetPreset(0)->name + "\">");
  EXPECT_EQ(lines[6], "        <Parameter>");
  for (int i = 0; i < kNumParams; ++i) {
    const IParam* param = plugin.GetParam(i);
    char value[64];
    // Each value is printed with "%f", which gives six decimals, so the expected line must be
    // built the same way.
    std::snprintf(value, sizeof value, "%f", param->Value());
    EXPECT_EQ(lines[static_cast<size_t>(7 + i)], std::string("            <Param name=\"") +
                                                     param->GetParamName() + "\" val=\"" + value +
                                                     "\" />");
  }
  // Parameter 0 is "GUI Scale", and its default prints as 1.000000.
  EXPECT_EQ(lines[7], "            <Param name=\"GUI Scale\" val=\"1.000000\" />");
  EXPECT_EQ(lines[41], "        </Parameter>");
  EXPECT_EQ(lines[42], "    </Preset>");
  EXPECT_EQ(lines[43], "</PresetXMLTree>");
}

// Saving the same state twice must give byte-identical files, so the writer may add nothing that
// changes between runs.
TEST_F(PluginStateTest, SaveToDefaultTwiceGivesIdenticalFiles) {
  RecordingPlugin plugin;
  SetNonDefaultValues(plugin);
  ASSERT_TRUE(SaveDefaultPreset(plugin, plugin.presetFolder));
  const std::string path = DefaultPresetPath(plugin.presetFolder);
  const std::string first = ReadFile(path);
  ASSERT_TRUE(SaveDefaultPreset(plugin, plugin.presetFolder));
  EXPECT_EQ(ReadFile(path), first);
  // The default file always names its preset "Init", whatever the live preset is called.
  EXPECT_NE(first.find("<Preset name=\"Init\">"), std::string::npos);
  EXPECT_NE(first.find("<Param name=\"Dim Val\" val=\"-30.500000\" />"), std::string::npos);
  // The file starts directly with the XML declaration, so no byte-order mark comes before it.
  EXPECT_EQ(first.compare(0, 5, "<?xml"), 0);
}

} // namespace
