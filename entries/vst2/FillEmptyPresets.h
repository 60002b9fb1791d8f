#pragma once

#include "framework/IPluginBase.h"

// Gives every preset slot that is still empty the name "Empty" and the
// plug-in's current state, so a host that lists the programs finds each one
// loadable. Slots that already hold a preset are left alone.
inline void FillEmptyPresets(IPluginBase& plug) {
  for (int i = 0; i < plug.NPresets(); ++i) {
    PresetRecord* preset = plug.GetPreset(i);
    if (preset->initialized) continue;
    preset->initialized = true;
    preset->SetName("Empty");
    preset->chunk.Clear();
    plug.SerializeStateChunk(preset->chunk);
  }
}
