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
