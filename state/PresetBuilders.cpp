/*
 * Builds preset records from parameter values. An array of marker values is overwritten from named
 * values or from a preset file, the remaining markers become defaults, and the XML text is
 * appended as a state chunk. dynamicPresets decides between the collection's own lists and the
 * framework's slots.
 */
#include "state/PresetBuilders.h"

#include "framework/AnsiCodePage.h"
#include "framework/IPluginBase.h"
#include "state/IXMLParameters.h"
#include "state/StateChunk.h"

#include <bit>

namespace {

std::vector<double> UnsetValues(const IPluginBase& plugin) {
  return std::vector<double>(static_cast<size_t>(plugin.NParams()), unsetPresetValue);
}

bool IsUnset(double value) {
  // Bit patterns are compared, so only the exact marker counts as unset; a value given explicitly
  // is kept even when it equals the default.
  return std::bit_cast<uint64_t>(value) == std::bit_cast<uint64_t>(unsetPresetValue);
}

// Appends a state chunk of the values to the record's block; elements still
// unset take their parameter's default.
void AppendPresetChunk(const IPluginBase& plugin, PresetRecord& record,
                       std::vector<double>& values) {
  // The chunk need not start at offset 0; FinishStateChunk gets its start once the text is
  // appended.
  const int start = record.chunk.Size();
  AppendStateChunkHeader(record.chunk);
  for (int i = 0; i < plugin.NParams(); ++i) {
    double& value = values[static_cast<size_t>(i)];
    if (IsUnset(value)) value = plugin.GetParam(i)->DefaultValue();
  }
  SerializePresetParams2XMLString(plugin, values, record.chunk, record.name.c_str());
  FinishStateChunk(record.chunk, start);
}

} // namespace

void FillPresetFromValues(const IPluginBase& plugin, PresetRecord& record, const char* name,
                          const std::vector<PresetValue>& values) {
  record.initialized = true;
  record.SetName(name != nullptr ? name : "");
  std::vector<double> array = UnsetValues(plugin);
  // Indices are checked against the parameter count. A later entry for the same index wins, e.g.
  // (3, 0.5) then (3, 1) leaves 1.
  for (const PresetValue& named : values)
    if (named.paramIdx >= 0 && named.paramIdx < plugin.NParams())
      array[static_cast<size_t>(named.paramIdx)] = named.value;
  AppendPresetChunk(plugin, record, array);
}

void AddPresetFromValues(IPluginBase& plugin, PresetCollection& collection, bool dynamicPresets,
                         const char* name, const std::vector<PresetValue>& values) {
  if (dynamicPresets) {
    auto record = std::make_unique<PresetRecord>();
    FillPresetFromValues(plugin, *record, name, values);
    collection.builtPresets.push_back(std::move(record));
    return;
  }
  for (int i = 0; i < plugin.NPresets(); ++i) {
    PresetRecord* record = plugin.GetPreset(i);
    if (!record->initialized) {
      FillPresetFromValues(plugin, *record, name, values);
      return;
    }
  }
}

void CopyPresetToSlot(IPluginBase& plugin, const PresetRecord& source, int slot) {
  PresetRecord* target = plugin.GetPreset(slot);
  // A copy onto itself would clear the source before PutBlock reads it.
  if (target == nullptr || target == &source) return;
  target->chunk.Clear();
  target->chunk.PutBlock(source.chunk);
  target->initialized = true;
  target->SetName(source.name);
}

bool MakePresetFromXMLFile(const IPluginBase& plugin, const IXMLPreset& options,
                           PresetRecord* record, const std::string& path, bool useFilter) {
  if (record == nullptr) return false;
  record->initialized = true;
  std::vector<double> array = UnsetValues(plugin);
  std::string name;
  // A file that stops partway keeps the values read before the stop; every element still unset
  // takes its default in AppendPresetChunk.
  const bool valid = LoadPresetXML2ParamArray(plugin, options, path, array, name, useFilter);
  record->SetName(AnsiToUtf8(name));
  AppendPresetChunk(plugin, *record, array);
  return valid;
}

bool BuildInitPreset(IPluginBase& plugin, PresetCollection& collection, bool dynamicPresets) {
  // The template is filled first because the copy into slot 0 reads it.
  FillPresetFromValues(plugin, collection.templatePreset, "Init");
  AddPresetFromValues(plugin, collection, dynamicPresets, "Init");
  if (dynamicPresets) CopyPresetToSlot(plugin, collection.templatePreset, 0);
  return true;
}
