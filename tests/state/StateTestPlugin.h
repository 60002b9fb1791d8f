/*
 * Declares a four-parameter test plug-in whose state-chunk overrides forward to AppendStateChunk,
 * ApplyStateChunk and StateChunkEnd, the functions under test. Its filter fields let a test turn
 * on the restore filter. The public changes list and lastSampleOffset expose every parameter
 * report that a restore makes.
 */
#pragma once

#include "framework/PlugBase.h"
#include "state/IXMLPreset.h"
#include "state/PresetCollection.h"
#include "state/StateChunk.h"

#include <utility>
#include <vector>

// A small plug-in with four parameters of the kinds the real one has (two
// numbers, two choices), wired to the state code the way the real plug-in is.
// It records every OnParamChange call.
class StateTestPlugin : public PlugBase, public IXMLPreset {
public:
  enum { kGain, kMode, kSwitch, kFreq, kCount };

  // Holds the names the XML reader compares on restore, along with four parameters and one preset;
  // tests copy it and change pluginName to build a foreign chunk.
  static PluginConfig Config() {
    PluginConfig config;
    config.nParams = kCount;
    config.nPresets = 1;
    config.pluginName = "VANTOnogpu";
    config.productName = "VANTOnogpu";
    config.mfrName = "Marlowtone";
    config.vendorVersion = 0x00020707;
    return config;
  }

  explicit StateTestPlugin(const PluginConfig& config = Config())
      : PlugBase(InstanceInfo{}, config) {
    // A config with fewer parameters leaves them undefined instead of indexing past the list.
    if (NParams() < kCount) return;
    GetParam(kGain)->DefineNumber("Gain", 0.0, -24.0, 24.0, 0.5, "dB");
    GetParam(kMode)->DefineChoice("Mode", 1, 4, "", 0, "", {"A", "B", "C", "D"});
    GetParam(kSwitch)->DefineChoice("Switch", 0, 2, "", 0, "", {"Off", "On"});
    GetParam(kFreq)->DefineNumber("Freq", 200.0, 10.0, 22000.0, 1.0, "Hz");
  }

  void ProcessAudioBlock(double**, double**, int) override {}

  // Appends rather than replaces, so a test sees every report in order.
  void OnParamChange(int paramIdx, ParamSource source, int sampleOffset) override {
    changes.push_back({paramIdx, source});
    lastSampleOffset = sampleOffset;
  }

  bool SerializeStateChunk(ByteBlock& chunk) const override {
    return AppendStateChunk(*this, chunk);
  }
  int UnserializeStateChunk(const ByteBlock& chunk, int startPos) override {
    // Passes the filter fields through, so a test sets useStateRestoreFilter and
    // stateRestoreFilter before restoring.
    return ApplyStateChunk(*this, chunk, startPos, useStateRestoreFilter, stateRestoreFilter);
  }
  std::optional<int> CheckStateChunk(const ByteBlock& chunk, int startPos) const override {
    return StateChunkEnd(chunk, startPos);
  }

  // Mode and switch take their choice index as a double.
  void SetValues(double gain, double mode, double onOff, double freq) {
    GetParam(kGain)->SetPlainValue(gain);
    GetParam(kMode)->SetPlainValue(mode);
    GetParam(kSwitch)->SetPlainValue(onOff);
    GetParam(kFreq)->SetPlainValue(freq);
  }
  // Returns values in index order, the form the tests compare against.
  std::vector<double> Values() const {
    std::vector<double> values;
    for (int i = 0; i < NParams(); ++i) values.push_back(GetParam(i)->Value());
    return values;
  }

  // Each report as a parameter index paired with the source that was passed.
  std::vector<std::pair<int, ParamSource>> changes;
  int lastSampleOffset = 0;
  PresetCollection presetCollection;
  bool dynamicPresets = true;
  bool useStateRestoreFilter = false;
  const ParamFilterEntry* stateRestoreFilter = nullptr;
};
