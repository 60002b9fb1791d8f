#pragma once

#include "dsp/SplitLanes.h"

#include <cstdint>

// One chunk of the processor as the lane paths run it whole: the processor
// works out every per-sample value that follows a recurrence (smoothers, dim
// ramp, glides) for the chunk first, then the lane path reads the inputs,
// applies the side chain, splits, mixes the bands by the processing mode, runs
// the monitor matrix, dim and volume over vectors of samples and writes the
// outputs once. Per sample every lane computes the scalar processor's
// operations in their order, so the outputs are the same bit for bit.
struct MonitorChunk {
  static constexpr int kChunk = SplitLanes::kChunk;
  static constexpr int kBands = CrossoverBank::kBands;
  static constexpr int kPairs = 5;
  static constexpr int kMaxOutputs = 2 * kPairs;

  // Per sample, worked out before the chunk runs.
  alignas(64) double sideChain[kChunk]; // the side-chain crossfade smoother
  alignas(64) double bypass[kChunk];    // the bypass smoother
  alignas(64) double bandGain[kBands][kChunk];
  alignas(64) double allBands[kChunk]; // where it is stepped; else its last value
  alignas(64) double dim[kChunk];
  // Per array above, whether all kChunk samples hold one value (its bits), so
  // that a settled value is written once rather than every chunk.
  struct Constant {
    bool known = false;
    uint64_t bits = 0;
  };
  Constant sideChainConstant, bypassConstant, bandGainConstant[kBands], allBandsConstant,
      dimConstant;
  // The dry signal (after the side-chain crossfade), written by the lane path.
  alignas(64) double dryLeft[kChunk];
  alignas(64) double dryRight[kChunk];

  // Per chunk.
  const double* source[4] = {};  // left, right, side left, side right, at the chunk's first sample
  double* out[kMaxOutputs] = {}; // the outputs at the chunk's first sample
  int32_t outputs = 0;           // written: min(connected outputs, 10)
  int32_t mode = 0;              // processing mode
  int32_t monitorMode = 0;
  int32_t placement = 0;
  int32_t route[kBands] = {};
  double volume = 0.0;
  bool mono = false;      // one output
  bool scMonitor = false; // the side chain is monitored
  bool needSide = false;  // some sample reads the side chain
  bool swap = false;      // "Stereo" with swap on
  bool bypassOn = false;  // the bypass target is 1
  bool anyFading = false; // some sample's bypass smoother is strictly between the ends
  bool anyBypassed = false;
  bool allBypassed = false;

  // The monitor matrix result of the last pair of the chunk's last sample.
  double lastPair[2] = {0.0, 0.0};
};

// Runs `frames` (1 to kChunk) samples of the chunk on the lanes' path: the
// lanes must hold the designs and histories for it.
void RunMonitorChunk(SplitLanes& lanes, MonitorChunk& chunk, int frames);

void RunMonitorChunkSse2(SplitLanes& lanes, MonitorChunk& chunk, int frames);
void RunMonitorChunkAvx2(SplitLanes& lanes, MonitorChunk& chunk, int frames);
void RunMonitorChunkAvx512(SplitLanes& lanes, MonitorChunk& chunk, int frames);
