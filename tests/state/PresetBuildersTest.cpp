/*
 * Tests the helpers that build preset records, using StateTestPlugin, whose four parameters (Gain,
 * Mode, Switch, Freq) default to 0, 1, 0 and 200. Every record is checked by restoring its chunk
 * into a separate instance through ValuesIn, so the test sees what the chunk really carries, not
 * what the builder was given. The cases cover the exact unset marker, named overrides and
 * out-of-range indices, copying into framework slots, finding empty records, adding to the built
 * list or to the slots, the shared "Init" preset, and records read from files.
 */
#include "state/PresetBuilders.h"

#include "state/StateTestPlugin.h"
#include "support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

namespace {

// The reader must consume the whole chunk, so trailing or missing bytes fail the test as well as
// wrong values.
std::vector<double> ValuesIn(const PresetRecord& record) {
  StateTestPlugin reader;
  EXPECT_EQ(reader.UnserializeStateChunk(record.chunk, 0), record.chunk.Size());
  return reader.Values();
}

// A named value of exactly 9.999e-8 counts as unset and is written as the
// parameter's default; its neighbouring doubles are values like any other.
TEST(PresetBuilders, OnlyTheExactMarkerValueIsWrittenAsTheDefault) {
  // Equality with the marker is exact, with no tolerance. Each neighbouring double, and the
  // negated marker, therefore ends as 10 rather than 200.
  const struct {
    double value;
    double written; // "Freq": default 200, a tiny value reads back as 0, constrained to 10
  } cases[] = {
      {9.999e-8, 200.0},
      {std::nextafter(9.999e-8, 1.0), 10.0},
      {std::nextafter(9.999e-8, 0.0), 10.0},
      {-9.999e-8, 10.0},
  };
  for (const auto& c : cases) {
    StateTestPlugin plugin;
    PresetRecord record;
    FillPresetFromValues(plugin, record, "Marker", {{StateTestPlugin::kFreq, c.value}});
    EXPECT_EQ(ValuesIn(record)[StateTestPlugin::kFreq], c.written) << c.value;
  }
}

TEST(PresetBuilders, FilledRecordEqualsTheWriterChunkOfTheSameState) {
  StateTestPlugin plugin;
  PresetRecord record;
  // With no named values every parameter takes its default. After slot 0 is named "Init", the live
  // state must serialize to the same bytes, since the preset name is part of the chunk.
  FillPresetFromValues(plugin, record, "Init");
  EXPECT_TRUE(record.initialized);
  EXPECT_EQ(record.name, "Init");

  plugin.GetPreset(0)->SetName("Init");
  ByteBlock live;
  ASSERT_TRUE(plugin.SerializeStateChunk(live));
  EXPECT_EQ(record.chunk, live);
}

TEST(PresetBuilders, NamedValuesOverrideDefaults) {
  StateTestPlugin plugin;
  PresetRecord record;
  // An element set to exactly the marker is indistinguishable from unset.
  FillPresetFromValues(plugin, record, "Named",
                       {{StateTestPlugin::kMode, 2},
                        {StateTestPlugin::kGain, unsetPresetValue},
                        {StateTestPlugin::kFreq, 880.5},
                        {99, 1},
                        {-1, 1}});
  // Worked example: Mode 2 replaces its default 1, and Gain at the marker keeps its default 0.
  // Freq becomes 880.5, and indices 99 and -1 lie outside the four parameters and leave no trace
  // in the values.
  EXPECT_EQ(ValuesIn(record), (std::vector<double>{0.0, 2.0, 0.0, 880.5}));
  // The chunk holds the preset name as XML text, so a plain byte search finds it.
  EXPECT_NE(std::string(reinterpret_cast<const char*>(record.chunk.GetData()),
                        static_cast<size_t>(record.chunk.Size()))
                .find("<Preset name=\"Named\">"),
            std::string::npos);
}

TEST(PresetBuilders, CopyToSlotCutsTheNameAndCopiesState) {
  StateTestPlugin plugin;
  PresetRecord source;
  FillPresetFromValues(plugin, source, std::string(300, 'p').c_str(), {{0, -12.0}});
  // FillPresetFromValues cuts a 300-character name to 255 characters.
  EXPECT_EQ(source.name.size(), 255u);
  // An uncut name shows that CopyPresetToSlot cuts the name itself and does not rely on the record
  // already being short.
  source.name = std::string(300, 'q'); // a name that was never cut
  // Stale bytes in slot 0 let the equality below prove that the copy replaced the chunk and did
  // not add to it.
  plugin.GetPreset(0)->chunk.PutBytes("old", 3);

  CopyPresetToSlot(plugin, source, 0);
  const PresetRecord& slot0 = *plugin.GetPreset(0);
  EXPECT_TRUE(slot0.initialized);
  EXPECT_EQ(slot0.name, std::string(255, 'q'));
  EXPECT_EQ(slot0.chunk, source.chunk);
  CopyPresetToSlot(plugin, source, 1); // no such slot: nothing happens
}

TEST(PresetBuilders, FindUninitialisedPresetTakesTheFirstEmptyRecord) {
  std::vector<std::unique_ptr<PresetRecord>> list;
  EXPECT_EQ(FindUninitialisedPreset(list), nullptr);
  for (int i = 0; i < 3; ++i) {
    list.push_back(std::make_unique<PresetRecord>());
    list.back()->initialized = true;
  }
  EXPECT_EQ(FindUninitialisedPreset(list), nullptr);
  list[2]->initialized = false;
  list[1]->initialized = false;
  // Records 1 and 2 are both empty, and the first of them in list order is returned.
  EXPECT_EQ(FindUninitialisedPreset(list), list[1].get());
}

// While dynamicPresets is set, an added preset goes to builtPresets and slot 0 stays empty. Once
// the flag is cleared, the first uninitialised framework slot takes it instead.
TEST(PresetBuilders, AddFillsBuiltListOrFirstEmptyFrameworkSlot) {
  StateTestPlugin plugin;
  AddPresetFromValues(plugin, "One", {{1, 3}});
  ASSERT_EQ(plugin.presetCollection.builtPresets.size(), 1u);
  EXPECT_EQ(plugin.presetCollection.builtPresets[0]->name, "One");
  EXPECT_FALSE(plugin.GetPreset(0)->initialized);

  plugin.dynamicPresets = false;
  AddPresetFromValues(plugin, "Two", {{1, 2}});
  EXPECT_EQ(plugin.GetPreset(0)->name, "Two");
  // Only index 1 is named (set to 2); the others keep the defaults 0, 0 and 200.
  EXPECT_EQ(ValuesIn(*plugin.GetPreset(0)), (std::vector<double>{0.0, 2.0, 0.0, 200.0}));

  const ByteBlock before = plugin.GetPreset(0)->chunk;
  AddPresetFromValues(plugin, "Three"); // every slot holds state: nothing changes
  EXPECT_EQ(plugin.GetPreset(0)->name, "Two");
  EXPECT_EQ(plugin.GetPreset(0)->chunk, before);
  // The built list is unchanged too, so a full set of slots does not spill into it.
  EXPECT_EQ(plugin.presetCollection.builtPresets.size(), 1u);
}

TEST(PresetBuilders, InitPresetIsIdenticalInTemplateBuiltListAndSlotZero) {
  StateTestPlugin plugin;
  plugin.SetValues(3, 3, 1, 300); // live values do not enter "Init"
  // The same defaults-only "Init" chunk goes into the template, into the built list and into slot
  // 0.
  EXPECT_TRUE(BuildInitPreset(plugin));
  const PresetCollection& collection = plugin.presetCollection;
  ASSERT_EQ(collection.builtPresets.size(), 1u);
  EXPECT_EQ(collection.templatePreset.name, "Init");
  EXPECT_EQ(collection.builtPresets[0]->chunk, collection.templatePreset.chunk);
  EXPECT_EQ(plugin.GetPreset(0)->chunk, collection.templatePreset.chunk);
  EXPECT_EQ(plugin.GetPreset(0)->name, "Init");
  EXPECT_EQ(ValuesIn(collection.templatePreset), (std::vector<double>{0.0, 1.0, 0.0, 200.0}));
}

TEST(PresetBuilders, RecordFromFileKeepsDefaultsForWhatTheFileLacks) {
  ScopedTempFolder temp;
  const std::string path = temp.str() + "/a.mtp";
  StateTestPlugin plugin;
  plugin.SetValues(-6, 3, 1, 1000);
  // A UTF-8 name must come back unchanged through saving and reading.
  ASSERT_TRUE(SavePresetXMLFile(plugin, path, "Caf\xC3\xA9"));
  StateTestPlugin fresh;

  PresetRecord record;
  // Reading a file into a record leaves the reader's live values alone; only the record receives
  // them.
  MakePresetFromXMLFile(fresh, &record, path, false);
  EXPECT_TRUE(record.initialized);
  EXPECT_EQ(record.name, "Caf\xC3\xA9");
  EXPECT_EQ(ValuesIn(record), (std::vector<double>{-6.0, 3.0, 1.0, 1000.0}));
  EXPECT_EQ(fresh.Values(), (std::vector<double>{0.0, 1.0, 0.0, 200.0})); // live values untouched

  // A file broken after its first value: what was read, defaults for the rest.
  std::string text;
  {
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  text.replace(text.find("<Param name=\"Mode\""), 6, "<Other");
  std::ofstream(path, std::ios::binary) << text;
  PresetRecord broken;
  MakePresetFromXMLFile(fresh, &broken, path, false);
  EXPECT_TRUE(broken.initialized);
  // Renaming the Mode element stops the list at its second entry. Gain keeps its -6, and Mode,
  // Switch and Freq fall back to 1, 0 and 200.
  EXPECT_EQ(ValuesIn(broken), (std::vector<double>{-6.0, 1.0, 0.0, 200.0}));

  PresetRecord missing;
  // A missing file still gives an initialized record, with an empty name and all defaults.
  MakePresetFromXMLFile(fresh, &missing, temp.str() + "/none.mtp", false);
  EXPECT_TRUE(missing.initialized);
  EXPECT_EQ(missing.name, "");
  EXPECT_EQ(ValuesIn(missing), (std::vector<double>{0.0, 1.0, 0.0, 200.0}));

  MakePresetFromXMLFile(fresh, nullptr, path, false); // no record: nothing to do
}

} // namespace
