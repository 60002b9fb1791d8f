/*
 * Declares the test plug-in and a smart pointer that drops its reference instead of deleting it.
 * The constructor builds the configuration in MakeConfig and then defines the four parameters. The
 * layer calls the overrides, which record into public fields that tests read, while failSerialize
 * and onChange let tests steer the plug. Saving goes through SerializeStateChunk. Restoring first
 * validates with CheckStateChunk and only then sets values, so a bad chunk changes nothing.
 */
#pragma once

// A small plug-in on the VST 3 layer that records what the layer hands it:
// parameter changes with source and offset, blocks with their connected
// channel counts, resets and idle ticks. Its block multiplies the inputs by
// the "Gain" parameter; its state is "TEST", the count and the plain values.

#include "core/BuildConfig.h"
#include "framework/vst3/IPlugVST3.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

class Vst3TestPlug : public IPlugVST3 {
public:
  // The enumerators are the parameter indices that tests also pass as parameter IDs.
  // kNumTestParams is the count.
  enum Param { kGain = 0, kMode = 1, kLocked = 2, kFreq = 3, kNumTestParams = 4 };

  struct Change {
    int index;
    ParamSource source;
    int offset;
    double value;
  };

  // hostResize: whether the host may resize the editor's window.
  explicit Vst3TestPlug(const char* channelIO = kChannelIOText, int* destroyedCounter = nullptr,
                        bool hostResize = true)
      : IPlugVST3(InstanceInfo{}, MakeConfig(channelIO, hostResize)), destroyed(destroyedCounter) {
    // The default of 1.0 is what tests expect after a refused restore.
    GetParam(kGain)->DefineNumber("Gain", 1.0, 0.0, 2.0, 0.01, "x", 0, "Main");
    GetParam(kMode)->DefineChoice("Mode", 0, 3, "", 0, "Main", {"Alpha", "Beta", "Gamma"});
    GetParam(kLocked)->DefineInteger("Locked", 3, 0, 7, "", IParam::NotAutomatable, "Main");
    // The power curve makes the normalized value differ from a linear mapping of 10 to 22000 Hz.
    GetParam(kFreq)->DefineNumber("Freq", 1000.0, 10.0, 22000.0, 1.0, "Hz", 0, "Main",
                                  ShapePowCurve(4.0));
  }
  // Lets factory tests count how many instances the last release destroyed.
  ~Vst3TestPlug() override {
    if (destroyed) ++*destroyed;
  }

  static PluginConfig MakeConfig(const char* channelIO, bool hostResize) {
    PluginConfig config;
    config.plugHostResize = hostResize;
    config.nParams = kNumTestParams;
    config.nPresets = 1;
    config.channelIOStr = channelIO;
    config.pluginName = "TestPlug";
    config.productName = "TestPlug";
    config.mfrName = "Tester";
    config.vendorVersion = 0x00010000;
    config.uniqueID = FourCharCode("TsPl");
    config.mfrID = FourCharCode("TsMf");
    return config;
  }

  void OnParamChange(int index, ParamSource source, int offset) override {
    // The value is recorded as it is at the time of the call, or as 0.0 for an index with no
    // parameter.
    changes.push_back({index, source, offset, GetParam(index) ? GetParam(index)->Value() : 0.0});
    if (onChange) onChange(index, source);
  }

  bool SerializeStateChunk(ByteBlock& chunk) const override {
    if (failSerialize) return false;
    chunk.PutBytes("TEST", 4);
    chunk.Put(static_cast<int32_t>(NParams()));
    for (int i = 0; i < NParams(); ++i) chunk.Put(GetParam(i)->Value());
    return true;
  }

  // The test state: "TEST", the parameter count and every value as a double.
  std::optional<int> CheckStateChunk(const ByteBlock& chunk, int start) const override {
    char tag[4] = {};
    int32_t count = 0;
    int pos = chunk.GetBytes(tag, 4, start);
    if (pos < 0 || std::memcmp(tag, "TEST", 4) != 0) return std::nullopt;
    pos = chunk.Get(&count, pos);
    if (pos < 0 || count != NParams()) return std::nullopt;
    const int end = pos + count * static_cast<int>(sizeof(double));
    if (end > chunk.Size()) return std::nullopt;
    return end;
  }

  int UnserializeStateChunk(const ByteBlock& chunk, int start) override {
    const std::optional<int> end = CheckStateChunk(chunk, start);
    if (!end) return -1;
    // Steps back from the end to the first value: 40 - 32 = 8.
    int pos = *end - NParams() * static_cast<int>(sizeof(double));
    for (int i = 0; i < NParams(); ++i) {
      double value = 0.0;
      pos = chunk.Get(&value, pos);
      GetParam(i)->SetPlainValue(value);
    }
    // One reset after all values are set, so a handler sees the restore as one pass with
    // kPresetRecall.
    OnParamReset(kPresetRecall);
    return *end;
  }

  void ProcessAudioBlock(double** inputs, double** outputs, int nFrames) override {
    ++blocks;
    framesSeen += nFrames;
    longestPiece = std::max(longestPiece, nFrames);
    lastInConnected = NInChansConnected();
    lastOutConnected = NOutChansConnected();
    const double gain = GetParam(kGain)->Value();
    for (int c = 0; c < lastOutConnected; ++c) {
      // Outputs wrap over the connected inputs: with 2 inputs and 5 outputs, output 4 reads input
      // 0. With no input connected, every output reads inputs[0].
      const double* in = inputs[lastInConnected > 0 ? c % lastInConnected : 0];
      for (int i = 0; i < nFrames; ++i) outputs[c][i] = in[i] * gain;
    }
  }

  void ResetProcessing() override {
    ++resets;
    resetRate = GetSampleRate();
    resetBlockSize = GetBlockSize();
  }

  void RunIdleTasks() override { ++idleTicks; }

  std::vector<Change> changes;
  std::function<void(int, ParamSource)> onChange;
  bool failSerialize = false;
  int blocks = 0;
  long framesSeen = 0;
  int longestPiece = 0;
  // -1 until the first block runs.
  int lastInConnected = -1;
  int lastOutConnected = -1;
  int resets = 0;
  double resetRate = 0.0;
  int resetBlockSize = -1;
  int idleTicks = 0;

private:
  int* destroyed;
};

// Owns one reference to a test plug-in; the last release destroys it.
struct Vst3TestPlugRelease {
  // The plug is reference-counted and a view or host may hold more references, so the plug is
  // released rather than deleted.
  void operator()(Vst3TestPlug* plug) const { plug->release(); }
};
using Vst3TestPlugPtr = std::unique_ptr<Vst3TestPlug, Vst3TestPlugRelease>;

// Pairs new with the releasing deleter, so the test's one reference is dropped when the pointer
// goes out of scope.
inline Vst3TestPlugPtr MakeTestPlug(const char* channelIO = kChannelIOText,
                                    int* destroyedCounter = nullptr, bool hostResize = true) {
  return Vst3TestPlugPtr(new Vst3TestPlug(channelIO, destroyedCounter, hostResize));
}
