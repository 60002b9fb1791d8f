#pragma once

#include "core/MonitorSettings.h"
#include "dsp/CrossoverMonitor.h"
#include "dsp/ProcessorSetup.h"

#include <array>
#include <random>
#include <vector>

// The processor as the plug-in holds it: settings, state and block buffers.
// Built like the plug-in: initialised at the framework's default 44.1 kHz,
// then reset to the host's rate.
struct MonitorRig {
  static constexpr int kInputs = 4;
  static constexpr int kOutputs = 10;
  static constexpr double kUnwritten = 1234.5; // outputs start with this

  MonitorSettings settings;
  MonitorProcessorState state;
  int hostId = 0;
  std::array<std::vector<double>, kInputs> in;
  std::array<std::vector<double>, kOutputs> out;

  explicit MonitorRig(double sampleRate = 48000.0) {
    state.lastSampleRate = 44100.0;
    state.lastBlockSize = 0;
    InitProcessorOnConstruction(state, settings);
    Reset(sampleRate, 512);
  }

  // The plug-in's reset: re-initialises when the rate or block size is new.
  bool Reset(double sampleRate, int blockSize) {
    if (!TakeChangedRateAndBlockSize(state, sampleRate, blockSize)) return false;
    ReinitProcessor(state, settings);
    return true;
  }

  // Independent reproducible noise in [-amplitude, amplitude] on every input.
  void Noise(int frames, unsigned seed, double amplitude = 1.0) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> dist(-amplitude, amplitude);
    for (auto& channel : in) {
      channel.resize(frames);
      for (double& v : channel) v = dist(rng);
    }
  }

  void Constant(int frames, const std::array<double, kInputs>& values) {
    for (int c = 0; c < kInputs; ++c) in[c].assign(frames, values[c]);
  }

  // Runs the inputs through as one block.
  void Process(int nIn, int nOut) {
    const int frames = static_cast<int>(in[0].size());
    double* inputs[kInputs];
    double* outputs[kOutputs];
    for (int c = 0; c < kInputs; ++c) inputs[c] = in[c].data();
    for (int c = 0; c < kOutputs; ++c) {
      out[c].assign(frames, kUnwritten);
      outputs[c] = out[c].data();
    }
    ProcessCrossoverMonitor(state, settings, hostId, inputs, outputs, frames, nIn, nOut);
  }

  // Runs `frames` samples of noise so that smoothers and ramps settle.
  void Settle(int frames, int nIn = 2, int nOut = 2, unsigned seed = 99) {
    Noise(frames, seed);
    Process(nIn, nOut);
  }
};
