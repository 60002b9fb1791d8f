#pragma once

#include "framework/ChannelIO.h"
#include "framework/PluginConfig.h"

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

// The processor part of a plug-in: channel layout, sample rate, block size,
// latency, and the conversion of host buffers into the double-precision block
// call of the plug-in.
class IPlugProcessor {
public:
  explicit IPlugProcessor(const PluginConfig& config);
  virtual ~IPlugProcessor();

  // The plug-in's block call: connected inputs are first in the input list
  // (side-chain inputs follow the main inputs). Every input index of the
  // layout points at a readable buffer of nFrames samples.
  virtual void ProcessAudioBlock(double** inputs, double** outputs, int nFrames) = 0;
  // Called by the interface layers when the sample rate or block size may have changed.
  virtual void ResetProcessing() {}
  // The name a host shows for a bus.
  virtual void GetBusLabel(bool isInput, int busIdx, int nBuses, std::string& label) const;

  double GetSampleRate() const { return sampleRate.load(std::memory_order_relaxed); }
  int GetBlockSize() const { return blockSize.load(std::memory_order_relaxed); }
  int GetLatency() const { return latency.load(std::memory_order_relaxed); }
  // Stores the latency the framework reports and tells the host it changed.
  void SetLatency(int samples);

  int NInChansConnected() const { return nInConnected; }
  int NOutChansConnected() const { return nOutConnected; }
  int MaxNChannels(bool input) const { return input ? maxIn : maxOut; }
  const std::vector<IOConfig>& IOConfigs() const { return ioConfigs; }

  // --- Interface-layer side ---
  void SetSampleRate(double rate) { sampleRate.store(rate, std::memory_order_relaxed); }
  // Sets the block size and sizes the conversion buffers (not on the audio thread).
  void SetBlockSize(int frames);
  // Marks how many input and output channels the host has connected.
  void SetChannelsConnected(int nInputs, int nOutputs);
  // Host bypass: inputs are copied to outputs and the plug-in is not called.
  void SetBypassed(bool state) { bypassed.store(state, std::memory_order_relaxed); }
  bool GetBypassed() const { return bypassed.load(std::memory_order_relaxed); }

  // Runs one host block of any length a host can pass: in pieces no longer
  // than the prepared buffers; null host channels read silence and write
  // nowhere.
  void ProcessBuffers(float** inputs, int nInputs, float** outputs, int nOutputs, size_t nFrames);
  void ProcessBuffers(double** inputs, int nInputs, double** outputs, int nOutputs, size_t nFrames);

protected:
  // The interface layer tells the host about a latency change.
  virtual void InformHostOfLatencyChange(int) {}

private:
  template <typename T>
  void ProcessPieces(T** inputs, int nInputs, T** outputs, int nOutputs, size_t nFrames);
  template <typename T>
  void ProcessPiece(T** inputs, int nInputs, T** outputs, int nOutputs, size_t offset, int frames);

  std::vector<IOConfig> ioConfigs;
  int maxIn = 0;
  int maxOut = 0;
  std::atomic<double> sampleRate{44100.0};
  std::atomic<int> blockSize{0};
  std::atomic<int> latency{0};
  std::atomic<bool> bypassed{false};
  int nInConnected = 0;
  int nOutConnected = 0;

  // Double-precision scratch: one buffer per layout channel, plus silence and a sink.
  int capacity = 0;
  std::vector<std::vector<double>> inScratch;
  std::vector<std::vector<double>> outScratch;
  std::vector<double*> inPtrs;
  std::vector<double*> outPtrs;
};
