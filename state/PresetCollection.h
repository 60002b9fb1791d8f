#pragma once

#include "framework/PresetRecord.h"

#include <memory>
#include <vector>

// The plug-in's own presets beside the framework's list: the presets it built
// from values, those made from preset files, and the template of "Init".
struct PresetCollection {
  std::vector<std::unique_ptr<PresetRecord>> builtPresets;
  std::vector<std::unique_ptr<PresetRecord>> filePresets;
  PresetRecord templatePreset;
};

// The first record of the list that holds no state yet, or null.
inline PresetRecord*
FindUninitialisedPreset(const std::vector<std::unique_ptr<PresetRecord>>& list) {
  for (const auto& record : list)
    if (record && !record->initialized) return record.get();
  return nullptr;
}
