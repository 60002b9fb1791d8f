#pragma once

#include "framework/IPluginBase.h"

// Gives every preset slot that is still empty the name "Empty" and the
// plug-in's current state, so a host that lists the programs finds each one
// loadable. Slots that already hold a preset are left alone.
inline void FillEmptyPresets(IPluginBase& plug) {
  for (int pass = 0; pass < plug.NPresets(); ++pass) {
    PresetRecord* empty = nullptr;
    for (int i = 0; i < plug.NPresets() && empty == nullptr; ++i)
      if (!plug.GetPreset(i)->initialized) empty = plug.GetPreset(i);
    if (empty == nullptr) return;
    empty->initialized = true;
    empty->SetName("Empty");
    empty->chunk.Clear();
    plug.SerializeStateChunk(empty->chunk);
  }
}
