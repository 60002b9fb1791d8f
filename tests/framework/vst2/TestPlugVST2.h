/*
 * A concrete plug-in for the layer tests, configured with four parameters, two presets and three
 * channel layouts. It records each parameter change, reset, idle tick and processed frame count in
 * public fields that the tests read. Its state chunk is a tag followed by each parameter's plain
 * value as a double. The tag is checked and the length bounded before any value is applied. An
 * optional flag, set by the destructor, lets a test see that closing the instance deleted it.
 */
#pragma once

#include "framework/vst2/AEffect.h"
#include "framework/vst2/IPlugVST2.h"
#include "framework/vst2/VstEffectOpcodes.h"
#include "support/FakeVstHost.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// A small plug-in on the VST 2.4 layer: four parameters, a doubling processor
// and a state chunk of the four plain values behind a tag.
class TestPlugVST2 : public IPlugVST2 {
public:
  // These indices are the parameter order the layer and the tests use, and kNumTestParams sizes
  // the configuration.
  enum { kGain, kMute, kMode, kScale, kNumTestParams };
  static constexpr int32_t kStateTag = 0x54535443; // marks the test state

  // The default configuration the record is filled from. Tests copy it and change single fields.
  static PluginConfig Config() {
    PluginConfig config;
    config.nParams = kNumTestParams;
    config.nPresets = 2;
    // The largest layout, 2.2-2.2, gives four inputs and four outputs in the record.
    config.channelIOStr = "1.1-1 2.2-2 2.2-2.2";
    config.pluginName = "TestPlug";
    config.productName = "TestPlug Product";
    config.mfrName = "TestMaker";
    // The version word the tests expect to see as 1230.
    config.vendorVersion = 0x00010203;
    config.uniqueID = FourCharCode("TsT1");
    config.mfrID = FourCharCode("TMKR");
    return config;
  }

  explicit TestPlugVST2(const InstanceInfo& info, const PluginConfig& config = Config(),
                        bool* destroyedFlag = nullptr)
      : IPlugVST2(info, config), destroyed(destroyedFlag) {
    // Gain: -24..24 dB in 0.5 steps, group "Main". Its long name is used to test truncation to the
    // host's text limits.
    GetParam(kGain)->DefineNumber("Output Gain Long Name", 0.0, -24.0, 24.0, 0.5, "dB", 0, "Main");
    GetParam(kMute)->DefineBool("Mute", false, "", 0, "Main", "Off", "On");
    // Three choices, so Mode is not reported as a switch.
    GetParam(kMode)->DefineChoice("Mode", 0, 3, "", 0, "Routing", {"Alpha", "Beta", "Gamma"});
    // Scale has no group and is flagged NotAutomatable.
    GetParam(kScale)->DefineNumber("Scale", 1.0, 0.5, 2.0, 0.01, "", IParam::NotAutomatable);
  }
  ~TestPlugVST2() override {
    if (destroyed) *destroyed = true;
  }

  // Instance info whose host callback is the fake host, so reports to the host reach the
  // FakeVstHost the tests read.
  static InstanceInfo HostInfo() {
    InstanceInfo info;
    info.hostCallback = reinterpret_cast<void*>(&FakeVstHost::Callback);
    return info;
  }

  // Sends one opcode through the record, as a host does.
  intptr_t Dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                    float opt = 0.0f) {
    // Goes through the record's dispatcher with the record itself as the effect argument, so every
    // opcode passes through the layer's checks.
    return GetEffect().dispatcher(&GetEffect(), opcode, index, value, ptr, opt);
  }

  // Records each change with its source, in call order.
  void OnParamChange(int paramIdx, ParamSource source, int) override {
    changes.emplace_back(paramIdx, source);
  }
  // Doubles each connected output's input. An output whose index reaches MaxNChannels(true) gets 0
  // instead. The counters let the long-block test check the total and the largest piece size.
  void ProcessAudioBlock(double** inputs, double** outputs, int nFrames) override {
    framesSeen += nFrames;
    longestPiece = std::max(longestPiece, nFrames);
    for (int c = 0; c < NOutChansConnected(); ++c)
      for (int i = 0; i < nFrames; ++i)
        outputs[c][i] = c < MaxNChannels(true) ? 2.0 * inputs[c][i] : 0.0;
  }
  void ResetProcessing() override { ++resets; }
  void RunIdleTasks() override { ++idleTicks; }

  // Writes the tag, then each plain value in parameter order. It never fails.
  bool SerializeStateChunk(ByteBlock& chunk) const override {
    chunk.Put(kStateTag);
    for (int i = 0; i < NParams(); ++i) chunk.Put(GetParam(i)->Value());
    return true;
  }
  // The test state: a tag and every value as a double.
  std::optional<int> CheckStateChunk(const ByteBlock& chunk, int startPos) const override {
    // chunk.Get returns the position after the tag, or a negative value when the read fails.
    int32_t tag = 0;
    int pos = chunk.Get(&tag, startPos);
    if (pos < 0 || tag != kStateTag) return std::nullopt;
    // The data must hold one double for each parameter after the tag. Otherwise the chunk is
    // refused and nothing is read.
    const int end = pos + NParams() * static_cast<int>(sizeof(double));
    if (end > chunk.Size()) return std::nullopt;
    return end;
  }
  // Validates the whole chunk before changing anything, so a short or foreign chunk leaves every
  // value as it was and gives -1.
  int UnserializeStateChunk(const ByteBlock& chunk, int startPos) override {
    const std::optional<int> end = CheckStateChunk(chunk, startPos);
    if (!end) return -1;
    // Skips the tag, whose size is that of kStateTag.
    int pos = startPos + static_cast<int>(sizeof kStateTag);
    for (int i = 0; i < NParams(); ++i) {
      double value = 0.0;
      pos = chunk.Get(&value, pos);
      GetParam(i)->SetPlainValue(value);
    }
    // Returns the position just past this state, as CheckStateChunk computed it.
    return *end;
  }

  // Public so the tests can read and clear them directly.
  std::vector<std::pair<int, ParamSource>> changes;
  long framesSeen = 0;
  int longestPiece = 0;
  int resets = 0;
  int idleTicks = 0;

private:
  // May be null. If set, the destructor marks it true.
  bool* destroyed;
};
