/*
 * Holds the plug-in's configuration, host identity and preset bank on top of the editor delegate.
 * Presets are state chunks made by SerializeStateChunk and applied by UnserializeStateChunk, which
 * the plug-in overrides and which by default write and read nothing. The bank is written as name,
 * initialised byte and, for initialised entries, the chunk, and is read back only after
 * CheckPresets has walked all of it.
 */
#include "framework/IPluginBase.h"

#include "core/HostIdentification.h"

#include <cstdio>

IPluginBase::IPluginBase(const PluginConfig& cfg)
    : IEditorDelegate(cfg.nParams), config(cfg),
      presets(static_cast<size_t>(cfg.nPresets > 0 ? cfg.nPresets : 0)) {
  SetHasUI(cfg.plugHasUI);
  // The limits are applied only when both maxima are positive.
  if (cfg.plugMaxWidth > 0 && cfg.plugMaxHeight > 0)
    SetEditorSizeLimits(cfg.plugMinWidth, cfg.plugMaxWidth, cfg.plugMinHeight, cfg.plugMaxHeight);
}

IPluginBase::~IPluginBase() = default;

void IPluginBase::OnParamChange(int, ParamSource, int) {}

// Every parameter gets both handlers with the one source and no sample offset (-1).
void IPluginBase::OnParamReset(ParamSource source) {
  for (int i = 0; i < NParams(); ++i) {
    OnParamChange(i, source, -1);
    OnParamChangeUI(i, source);
  }
}

bool IPluginBase::SerializeStateChunk(ByteBlock&) const {
  return false;
}

int IPluginBase::UnserializeStateChunk(const ByteBlock&, int startPos) {
  return startPos;
}

std::optional<int> IPluginBase::CheckStateChunk(const ByteBlock&, int) const {
  return std::nullopt;
}

void IPluginBase::SetHost(const char* productText, int version) {
  hostName = productText ? productText : "";
  hostVersion = version;
  hostId.store(LookUpHostId(hostName.c_str()), std::memory_order_relaxed);
}

PresetRecord* IPluginBase::GetPreset(int idx) {
  if (idx < 0 || idx >= NPresets()) return nullptr;
  return &presets[static_cast<size_t>(idx)];
}

const PresetRecord* IPluginBase::GetPreset(int idx) const {
  if (idx < 0 || idx >= NPresets()) return nullptr;
  return &presets[static_cast<size_t>(idx)];
}

void IPluginBase::SetCurrentPresetIdx(int idx) {
  if (idx >= 0 && idx < NPresets()) currentPreset = idx;
}

void IPluginBase::ModifyCurrentPreset(const char* name) {
  PresetRecord* preset = GetPreset(currentPreset);
  if (!preset) return;
  preset->chunk.Clear();
  SerializeStateChunk(preset->chunk);
  if (name && name[0]) preset->SetName(name);
}

bool IPluginBase::RestorePreset(int idx) {
  PresetRecord* preset = GetPreset(idx);
  if (!preset) return false;
  currentPreset = idx;
  if (preset->initialized) {
    if (UnserializeStateChunk(preset->chunk, 0) < 0) return false;
  } else {
    // An empty slot becomes a user preset holding the current state: with two names already
    // containing user preset, it is named user preset 3.
    int count = 0;
    for (const PresetRecord& p : presets)
      if (p.name.find("user preset") != std::string::npos) ++count;
    char name[64];
    std::snprintf(name, sizeof name, "%s %d", "user preset", count + 1);
    preset->initialized = true;
    preset->SetName(name);
    preset->chunk.Clear();
    SerializeStateChunk(preset->chunk);
  }
  // OnRestoreState runs in both branches, also after a slot was only captured.
  OnRestoreState();
  return true;
}

bool IPluginBase::SerializePresets(ByteBlock& chunk) const {
  bool ok = true;
  for (const PresetRecord& preset : presets) {
    chunk.PutStr(preset.name);
    uint8_t initialized = preset.initialized ? 1 : 0;
    chunk.Put(initialized);
    // Writing continues after a failed block; the result reports whether every block was written.
    if (preset.initialized) ok = chunk.PutBlock(preset.chunk) > 0 && ok;
  }
  return ok;
}

std::optional<int> IPluginBase::CheckPresets(const ByteBlock& chunk, int startPos) const {
  int pos = startPos;
  for (int i = 0; i < NPresets(); ++i) {
    std::string name;
    uint8_t initialized = 0;
    if ((pos = chunk.GetStr(name, pos)) < 0 || (pos = chunk.Get(&initialized, pos)) < 0)
      return std::nullopt;
    if (initialized == 0) continue;
    const std::optional<int> end = CheckStateChunk(chunk, pos);
    if (!end) return std::nullopt;
    pos = *end;
  }
  return pos;
}

int IPluginBase::UnserializePresets(const ByteBlock& chunk, int startPos) {
  const std::optional<int> end = CheckPresets(chunk, startPos);
  // The bank must pass CheckPresets and end exactly at the chunk's end before any preset is
  // changed.
  if (!end || *end != chunk.Size()) return -1;
  int pos = startPos;
  for (int i = 0; i < NPresets() && pos >= 0; ++i) {
    PresetRecord& preset = presets[static_cast<size_t>(i)];
    std::string name;
    pos = chunk.GetStr(name, pos);
    if (pos < 0) break;
    preset.SetName(name);
    uint8_t initialized = 0;
    pos = chunk.Get(&initialized, pos);
    if (pos < 0) break;
    preset.initialized = initialized != 0;
    if (preset.initialized) {
      int next = UnserializeStateChunk(chunk, pos);
      // After a successful read, the preset's chunk is replaced by a fresh SerializeStateChunk of
      // the state that read produced.
      if (next > 0) {
        preset.chunk.Clear();
        SerializeStateChunk(preset.chunk);
      }
      pos = next;
    }
  }
  // Reapplies the current preset, so its loaded entry becomes the live state.
  RestorePreset(currentPreset);
  return pos;
}
