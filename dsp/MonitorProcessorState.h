#pragma once

#include "dsp/CrossoverBank.h"
#include "dsp/MonitorChunk.h"
#include "dsp/SplitLanes.h"

#include <atomic>
#include <cmath>
#include <cstdint>

// One-pole smoother: each step moves the state toward the target by
// state = (state - target) * coefficient + target.
struct ParamSmoother {
  double coefficient = 0.0;
  double state = 0.0;
};

inline double StepSmoother(ParamSmoother& s, double target) {
  s.state = (s.state - target) * s.coefficient + target;
  return s.state;
}

// The one-pole coefficient that covers 90% of a step in `seconds`.
inline double SmootherCoefficient(double seconds, double sampleRate) {
  return std::pow(10.0, -1.0 / (sampleRate * seconds));
}

// One crossover frequency moving toward its setting.
struct FrequencyGlide {
  double current = 0.0;     // Hz the banks were last designed with, or are gliding through
  double threshold = 1.0;   // Hz; closer than this the glide jumps to the target
  double coefficient = 0.0; // one-pole coefficient for 20 ms
  bool changed = false;     // this sample needs a redesign
  int32_t phase = 0;        // 0 = moving or just arrived, 1 = settled
};

// The dim gain: a linear ramp of a fixed number of samples from start to target.
struct LinearRamp {
  double rampTimeMs = 0.0; // 0 until the first set-up, then 1000
  double step = 0.0;       // 1 / lengthSamples
  int32_t lengthSamples = 0;
  int32_t counter = 0;
  double current = 0.0; // the gain applied
  double start = 0.0;
  double target = 0.0;
};

inline double StepLinearRamp(LinearRamp& r) {
  r.counter += 1;
  r.current += (r.target - r.start) * r.step;
  if (r.counter > r.lengthSamples) {
    r.current = r.target;
    r.counter = r.lengthSamples;
  }
  return r.current;
}

// Work that the parameter handler asks of the processor from its own thread.
// The processor carries it out at the next sample boundary, so the banks and
// the dim ramp are only ever written by the thread that runs the processor.
struct ProcessorRequests {
  static constexpr uint32_t kBankRedesign = 1u;
  static constexpr uint32_t kDimRestart = 2u;

  std::atomic<uint32_t> pending{0};
  // The last dim target asked for; equals dimRamp.target once applied.
  std::atomic<double> dimTarget{1.0};

  ProcessorRequests() = default;
  ProcessorRequests(const ProcessorRequests& other) noexcept
      : pending(other.pending.load(std::memory_order_relaxed)),
        dimTarget(other.dimTarget.load(std::memory_order_relaxed)) {}
  ProcessorRequests& operator=(const ProcessorRequests& other) noexcept {
    pending.store(other.pending.load(std::memory_order_relaxed), std::memory_order_relaxed);
    dimTarget.store(other.dimTarget.load(std::memory_order_relaxed), std::memory_order_relaxed);
    return *this;
  }
};

// The processor's own run-time state. No heap: it lives inside the plug-in
// object (about 295 kB: the two banks, the lanes and the chunk).
struct MonitorProcessorState {
  double lastSampleRate = 44100.0;   // rate at the last (re-)initialisation
  int32_t lastBlockSize = 0;         // block size at the last (re-)initialisation
  double outputPair[2] = {0.0, 0.0}; // monitor matrix result of the pair being produced
  CrossoverBank bankLeft;            // left, or mid in the Mid/Sum and Side/Diff modes
  CrossoverBank bankRight;           // right, or side
  LinearRamp dimRamp;
  ParamSmoother bandGainSmoothers[CrossoverBank::kBands]; // 10 ms
  ParamSmoother allBandsSmoother;                         // 10 ms, crossfade to dry
  ParamSmoother bypassSmoother;                           // 10 ms
  ParamSmoother sideChainSmoother;                        // 100 ms
  FrequencyGlide crossoverGlides[4];
  ProcessorRequests requests;
  // What both banks were last designed with. Every design of the banks goes
  // through DesignProcessorBanks or the processor, which keep this up to date.
  CrossoverDesignRecord bankDesign;
  // The split's working copy of the banks while a block runs, and what its
  // coefficients were designed from; between blocks the banks hold it all.
  SplitLanes lanes;
  CrossoverDesignRecord laneDesign;
  // The chunk's per-sample values and settings, for the lane path.
  MonitorChunk chunk;
};
