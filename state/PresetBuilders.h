#pragma once

#include "state/PresetCollection.h"
#include "state/PresetFile.h"

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

// Marks an element of a preset value array that no named value has set. An
// element still bit-equal to it when the chunk is written takes its
// parameter's default.
inline constexpr double unsetPresetValue = std::bit_cast<double>(uint64_t{0x3E7AD742AEBDA37D});

// One named value of a built preset: a parameter index and its value. Choice
// and switch parameters take integers, number parameters doubles.
struct PresetValue {
  PresetValue(int index, int integer) : paramIdx(index), value(static_cast<double>(integer)) {}
  PresetValue(int index, double number) : paramIdx(index), value(number) {}

  int paramIdx;
  double value;
};

// Fills record (initialised, named, its state chunk appended) from the named
// values, every other parameter at its default. Indices outside the parameter
// list are ignored.
void FillPresetFromValues(const IPluginBase& plugin, PresetRecord& record, const char* name,
                          const std::vector<PresetValue>& values = {});

// With dynamicPresets, appends a new record filled from the values to the
// collection's builtPresets; without, fills the first framework record that
// holds no state yet, or does nothing when there is none.
void AddPresetFromValues(IPluginBase& plugin, PresetCollection& collection, bool dynamicPresets,
                         const char* name, const std::vector<PresetValue>& values = {});

// Makes framework record slot a copy of source (state, initialised flag, name).
// Does nothing when the slot does not exist.
void CopyPresetToSlot(IPluginBase& plugin, const PresetRecord& source, int slot);

// Fills record from a preset file: values the file does not give take their
// defaults, the name is converted from the code page. A file that fails its
// checks still gives an initialised record. Does nothing without a record.
// True when the file passed every check (the checks of _LoadPresetXML).
bool MakePresetFromXMLFile(const IPluginBase& plugin, const IXMLPreset& options,
                           PresetRecord* record, const std::string& path, bool useFilter);

// The "Init" preset: templatePreset and a new built record from the defaults
// and, with dynamicPresets, a copy of the template in framework slot 0.
bool BuildInitPreset(IPluginBase& plugin, PresetCollection& collection, bool dynamicPresets);

// The same operations called with the plug-in object alone, for classes that
// carry presetCollection and dynamicPresets themselves.
template <typename Plugin>
concept PresetBuildingPlugin = std::derived_from<Plugin, IPluginBase> && requires(Plugin& p) {
  { p.presetCollection } -> std::convertible_to<PresetCollection&>;
  { p.dynamicPresets } -> std::convertible_to<bool>;
};

template <PresetBuildingPlugin Plugin>
void AddPresetFromValues(Plugin& plugin, const char* name,
                         const std::vector<PresetValue>& values = {}) {
  AddPresetFromValues(static_cast<IPluginBase&>(plugin), plugin.presetCollection,
                      plugin.dynamicPresets, name, values);
}

template <PresetBuildingPlugin Plugin> bool BuildInitPreset(Plugin& plugin) {
  return BuildInitPreset(static_cast<IPluginBase&>(plugin), plugin.presetCollection,
                         plugin.dynamicPresets);
}

template <PresetFilePlugin Plugin>
bool MakePresetFromXMLFile(const Plugin& plugin, PresetRecord* record, const std::string& path,
                           bool useFilter) {
  return MakePresetFromXMLFile(static_cast<const IPluginBase&>(plugin),
                               static_cast<const IXMLPreset&>(plugin), record, path, useFilter);
}
