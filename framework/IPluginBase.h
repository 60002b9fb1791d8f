#pragma once

#include "framework/ByteBlock.h"
#include "framework/IEditorDelegate.h"
#include "framework/ParamSource.h"
#include "framework/PluginConfig.h"
#include "framework/PresetRecord.h"

#include <atomic>
#include <optional>
#include <string>
#include <vector>

// The interface-independent part of the plug-in base: configuration, host
// identity, the preset list and the state calls.
class IPluginBase : public IEditorDelegate {
public:
  explicit IPluginBase(const PluginConfig& config);
  ~IPluginBase() override;

  const PluginConfig& GetConfig() const { return config; }
  const char* GetPluginName() const { return config.pluginName; }
  const char* GetProductName() const { return config.productName; }
  const char* GetMfrName() const { return config.mfrName; }
  int GetPluginVersion() const { return config.vendorVersion; }
  int GetUniqueID() const { return config.uniqueID; }
  int GetMfrID() const { return config.mfrID; }

  // HostId: -1 until the interface layer identifies the host.
  int GetHost() const { return hostId.load(std::memory_order_relaxed); }
  const std::string& GetHostName() const { return hostName; }
  int GetHostVersion() const { return hostVersion; }

  // --- Parameter changes ---
  // The plug-in's parameter-change handler.
  virtual void OnParamChange(int paramIdx, ParamSource source, int sampleOffset);
  // The editor-side hook run after each reported change (empty by default).
  virtual void OnParamChangeUI(int, ParamSource) {}
  // Reports every parameter as changed with one source, in index order.
  void OnParamReset(ParamSource source);

  // --- State ---
  virtual bool SerializeStateChunk(ByteBlock& chunk) const;
  virtual int UnserializeStateChunk(const ByteBlock& chunk, int startPos);
  // Checks the state chunk at startPos without applying it: the position after
  // the chunk when its header checks out, none otherwise. The layers refuse a
  // chunk that fails, so that a damaged state changes nothing. The base knows no
  // state and refuses every chunk.
  virtual std::optional<int> CheckStateChunk(const ByteBlock& chunk, int startPos) const;

  // --- Presets ---
  int NPresets() const { return static_cast<int>(presets.size()); }
  PresetRecord* GetPreset(int idx);
  const PresetRecord* GetPreset(int idx) const;
  int GetCurrentPresetIdx() const { return currentPreset; }
  void SetCurrentPresetIdx(int idx);
  // Rewrites the current preset from the live state; a non-empty name renames it.
  void ModifyCurrentPreset(const char* name = nullptr);
  // Recalls a preset: an initialised one is read back into the parameters; an
  // empty one is named "user preset N" and takes the live state.
  bool RestorePreset(int idx);
  // Bank form: per preset its name, an initialised byte and its state chunk.
  bool SerializePresets(ByteBlock& chunk) const;
  // Reads a bank and recalls the current preset. A bank whose names, flags or
  // state chunks do not all check out, or that does not end where the block
  // ends, is refused (-1) before anything changes.
  int UnserializePresets(const ByteBlock& chunk, int startPos);

protected:
  // The framework's host registration: keeps the product text and version and
  // looks the host up. Called once by the interface layer.
  void SetHost(const char* productText, int version);

  // Called after a preset recall so the layer can update the host and the editor.
  virtual void OnRestoreState() { SendAllParameterValuesToUI(); }

private:
  // Walks a bank as UnserializePresets reads it, applying nothing: the
  // position where the bank ends, or nothing when a preset does not check out.
  std::optional<int> CheckPresets(const ByteBlock& chunk, int startPos) const;

  PluginConfig config;
  std::atomic<int> hostId{-1};
  std::string hostName;
  int hostVersion = 0;
  std::vector<PresetRecord> presets;
  int currentPreset = 0;
};
