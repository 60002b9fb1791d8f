#include "dsp/CrossoverMonitor.h"
#include "dsp/GainFromDecibels.h"

#include "dsp/CrossoverBank.h"
#include "dsp/MonitorMatrix.h"
#include "dsp/ProcessorRequests.h"
#include "dsp/SplitLanes.h"

#include <cmath>
#include <limits>
#include <utility>

// The processor runs a block in chunks of up to SplitLanes::kChunk samples,
// each in three passes: the preparation steps every sample up to the split's
// inputs (requests, sources, side chain, glides, bypass), the lane split runs
// the chunk through both banks, and the mixing steps every sample from the
// bands to the outputs (band gains, modes, routing, matrix, dim, volume). No
// value of the mixing feeds back into the preparation, so each sample comes
// out as if it had been run through all three on its own. What can change the
// banks' design at a sample boundary (a handler's redesign request, a new
// filter slope) starts a new chunk; a glide hands its designs to the lanes at
// their samples.

namespace {

constexpr int kPairs = 5;
constexpr int kMaxOutputs = 2 * kPairs;
constexpr int kChunk = SplitLanes::kChunk;

// A crossfade is under way while its smoother is strictly between the ends.
bool IsFading(double s) {
  return s > 1e-4 && s < 0.9999;
}

// What a block reads once: where the samples come from and go to.
struct BlockIo {
  const double* left;
  const double* right;
  const double* sideLeft;
  const double* sideRight;
  double** out;
  int outputs; // written: min(nOut, 10)
  bool mono;   // one output
  bool scMonitor;
  double scTarget;
};

// What the mixing of a sample takes over from its preparation.
struct PreparedSample {
  double dryLeft; // the input after the side-chain crossfade
  double dryRight;
  double bypass; // the bypass smoother's value
  int32_t mode;  // the processing mode read for the sample
  bool bypassed; // bypass settled: the dry path
};

// The output volume, with its exponential computed only when the setting moved.
struct Volume {
  double db = std::numeric_limits<double>::quiet_NaN();
  double gain = 0.0;

  double For(double setting) {
    if (!(setting == db)) {
      db = setting;
      gain = GainFromDecibels(setting);
    }
    return gain;
  }
};

// Moves each crossover toward its setting (one-pole, 20 ms; a jump once within
// the threshold); returns whether any moved, so that the banks are redesigned.
bool StepCrossoverGlides(MonitorProcessorState& state, const MonitorSettings& settings) {
  bool anyChanged = false;
  for (int k = 0; k < 4; ++k) {
    FrequencyGlide& g = state.crossoverGlides[k];
    const double target = settings.crossoverHz[k];
    const double d = g.current - target;
    if (g.phase == 1 && d == 0.0) {
      g.changed = false; // settled and unchanged: the common case, decided at once
    } else if (std::fabs(d) > g.threshold) {
      g.current = d * g.coefficient + target;
      g.changed = true;
      g.phase = 0;
    } else if (g.phase == 0) {
      g.current = target; // just arrived
      g.changed = true;
      g.phase = 1;
    } else {
      g.changed = g.current != target;
      g.current = target;
    }
    anyChanged = anyChanged || g.changed;
  }
  return anyChanged;
}

// The lanes take the banks' active sections for this order.
void LoadLanes(MonitorProcessorState& state, int32_t order) {
  LoadLaneCoefficients(state.lanes, state.bankLeft, state.bankRight, order);
  LoadLaneHistories(state.lanes, state.bankLeft, state.bankRight);
  state.laneDesign = state.bankDesign;
}

// The banks take the designs the lanes were given; only what moved is designed.
void UpdateBanksToLaneDesign(MonitorProcessorState& state) {
  const CrossoverDesignRecord& lanes = state.laneDesign;
  if (!lanes.valid) return;
  UpdateCrossoverBankPair(state.bankLeft, state.bankRight, state.bankDesign, lanes.hz, lanes.order,
                          lanes.sampleRate);
}

// The preparation pass from sample `start` on, at most `count` samples: fills
// the lanes' inputs and designs and `prepared`. It stops before a sample at
// which a bank redesign is pending or the filter slope differs from `order`.
// Returns the samples prepared (at least 1).
int PrepareChunk(MonitorProcessorState& state, const MonitorSettings& settings, int hostId,
                 const BlockIo& io, int start, int count, int32_t order, PreparedSample* prepared) {
  SplitLanes& lanes = state.lanes;
  ClearLaneDesigns(lanes);
  int i = 0;
  for (; i < count; ++i) {
    if (i > 0 && (BankRedesignPending(state) || settings.filterSlope != order ||
                  !LaneDesignsHaveRoom(lanes)))
      break;
    const int n = start + i;
    double L = io.left[n];
    double R = io.right[n];
    double SL = io.sideLeft[n];
    double SR = io.sideRight[n];
    if (io.mono) {
      if (io.scMonitor)
        SL = SR = (SL + SR) * 0.5;
      else
        L = R = (L + R) * 0.5;
    }

    // Side-chain crossfade; from here on L and R are the dry signal.
    const double sc = StepSmoother(state.sideChainSmoother, io.scTarget);
    if (IsFading(sc)) {
      L = L * (1.0 - sc) + sc * SL;
      R = R * (1.0 - sc) + sc * SR;
    } else if (io.scMonitor) {
      L = SL;
      R = SR;
    }

    const int32_t mode = settings.processingMode;
    if (hostId != kHostIdProTools && StepCrossoverGlides(state, settings)) {
      const FrequencyGlide* g = state.crossoverGlides;
      const double hz[4] = {g[0].current, g[1].current, g[2].current, g[3].current};
      // Only the cascades of the frequencies that moved are designed again.
      AddLaneDesigns(lanes, state.laneDesign, i, hz, order, state.lastSampleRate);
    }

    const double bypassTarget = settings.bypass == 1 ? 1.0 : 0.0;
    const double H = StepSmoother(state.bypassSmoother, bypassTarget);
    const bool bypassed = !IsFading(H) && bypassTarget == 1.0;
    // Bypassed, the filters keep running on the dry signal so they are current on return.
    const bool midSide = !bypassed && (mode == kModeMidSum || mode == kModeSideDiff);
    lanes.input[0][i] = midSide ? (L + R) * 0.5 : L;
    lanes.input[1][i] = midSide ? (L - R) * 0.5 : R;
    prepared[i] = {L, R, H, mode, bypassed};
  }
  return i;
}

double WeightedSum(const double (&gain)[CrossoverBank::kBands], const double* bands) {
  double sum = 0.0;
  for (int k = 0; k < CrossoverBank::kBands; ++k) sum += gain[k] * bands[k];
  return sum;
}

double PlainSum(const double* bands) {
  double sum = 0.0;
  for (int k = 0; k < CrossoverBank::kBands; ++k) sum += bands[k];
  return sum;
}

// The mixing pass over the `count` samples from `start` on, with the bands the
// lanes produced for them.
void MixChunk(MonitorProcessorState& state, const MonitorSettings& settings, const BlockIo& io,
              const PreparedSample* prepared, int start, int count, Volume& volume) {
  for (int i = 0; i < count; ++i) {
    ApplyPendingDimRestart(state);
    const PreparedSample& p = prepared[i];
    const double L = p.dryLeft;
    const double R = p.dryRight;
    const double* bandsL = state.lanes.bands[0][i];
    const double* bandsR = state.lanes.bands[1][i];

    double g[CrossoverBank::kBands];
    double gainSum = 0.0;
    for (int k = 0; k < CrossoverBank::kBands; ++k) {
      const double target = settings.bandGain[k];
      g[k] = StepSmoother(state.bandGainSmoothers[k], std::fabs(target));
      gainSum += target;
    }
    const int32_t mode = p.mode;
    const double allBandsTarget = (mode != kModeMultiChannel && gainSum > 4.5) ? 1.0 : 0.0;

    const double H = p.bypass;
    const bool fading = IsFading(H);
    const int32_t monitorMode = settings.monitorMode;
    const int32_t placement = settings.monitorPlacement;
    double pairs[kPairs][2] = {};

    if (p.bypassed) {
      ApplyMonitorMode(state.outputPair, monitorMode, L, R, L, R, 0.0, placement, false);
      pairs[0][0] = state.outputPair[0];
      pairs[0][1] = state.outputPair[1];
    } else if (mode == kModeMultiChannel) {
      for (int k = 0; k < CrossoverBank::kBands; ++k) {
        const int32_t route = settings.channelRoute[k];
        if (route < 0 || route >= kPairs) continue; // out of range: the band is dropped
        pairs[route][0] += g[k] * bandsL[k];
        pairs[route][1] += g[k] * bandsR[k];
      }
      if (fading) {
        pairs[0][0] = pairs[0][0] * (1.0 - H) + H * L;
        pairs[0][1] = pairs[0][1] * (1.0 - H) + H * R;
        for (int q = 1; q < kPairs; ++q) {
          pairs[q][0] *= 1.0 - H;
          pairs[q][1] *= 1.0 - H;
        }
      }
      for (auto& pair : pairs) {
        ApplyMonitorMode(state.outputPair, monitorMode, L, R, pair[0], pair[1], 0.0, placement,
                         false);
        pair[0] = state.outputPair[0];
        pair[1] = state.outputPair[1];
      }
    } else {
      const double A = StepSmoother(state.allBandsSmoother, allBandsTarget);
      double wetL = 0.0;
      double wetR = 0.0;
      if (mode == kModeMidSum || mode == kModeSideDiff) {
        const double mid = mode == kModeMidSum ? WeightedSum(g, bandsL) : PlainSum(bandsL);
        const double side = mode == kModeSideDiff ? WeightedSum(g, bandsR) : PlainSum(bandsR);
        wetL = (1.0 - A) * (mid + side) + A * L;
        wetR = (1.0 - A) * (mid - side) + A * R;
      } else {
        const double sumL = mode == kModeRight ? PlainSum(bandsL) : WeightedSum(g, bandsL);
        const double sumR = mode == kModeLeft ? PlainSum(bandsR) : WeightedSum(g, bandsR);
        wetL = (1.0 - A) * sumL + A * L;
        wetR = (1.0 - A) * sumR + A * R;
      }
      if (fading) {
        wetL = wetL * (1.0 - H) + H * L;
        wetR = wetR * (1.0 - H) + H * R;
      }
      const bool swap = mode == kModeStereo && settings.swapLeftRight == 1;
#ifdef VANTO_BUILD_AAX
      ApplyMonitorMode(state.outputPair, monitorMode, L, R, wetL, wetR, 0.0, placement, false);
      if (swap) std::swap(state.outputPair[0], state.outputPair[1]);
#else
      ApplyMonitorMode(state.outputPair, monitorMode, L, R, wetL, wetR, 0.0, placement, swap);
#endif
      pairs[0][0] = state.outputPair[0];
      pairs[0][1] = state.outputPair[1];
    }

    const double dim = StepLinearRamp(state.dimRamp);
    const double gain = volume.For(settings.outputVolumeDb);
    const int n = start + i;
    for (int k = 0; k < io.outputs; ++k) io.out[k][n] = pairs[k / 2][k % 2] * dim * gain;
  }
}

} // namespace

InputSources SelectInputSources(int nIn, int nOut, bool sideChainEnabled) {
  const bool stereoOut = nOut >= 2;
  if (!sideChainEnabled) {
    const bool stereo = stereoOut && nIn >= 2 && nIn <= 4;
    return stereo ? InputSources{0, 1, 0, 1} : InputSources{0, 0, 0, 0};
  }
  switch (nIn) {
  case 1:
    return stereoOut ? InputSources{0, 1, 0, 1} : InputSources{0, 0, 0, 0};
  case 2:
    return stereoOut ? InputSources{0, 1, 0, 1} : InputSources{0, 0, 1, 1};
  case 3:
    return stereoOut ? InputSources{0, 1, 2, 2} : InputSources{0, 0, 1, 2};
  case 4:
    return stereoOut ? InputSources{0, 1, 2, 3} : InputSources{0, 1, 0, 1};
  default:
    return InputSources{0, 1, 0, 1};
  }
}

void ProcessCrossoverMonitor(MonitorProcessorState& state, const MonitorSettings& settings,
                             int hostId, double** in, double** out, int frames, int nIn, int nOut) {
  if (nIn < 1 || nOut < 1 || frames < 1) return;

  // The side-chain switches hold for the whole block.
  const bool scMonitor = settings.sideChainMonitor > 0;
  const InputSources src = SelectInputSources(nIn, nOut, settings.sideChainEnabled > 0);
  const BlockIo io = {in[src.left],      in[src.right], in[src.sideLeft],
                      in[src.sideRight], out,           nOut < kMaxOutputs ? nOut : kMaxOutputs,
                      nOut == 1,         scMonitor,     scMonitor ? 1.0 : 0.0};
  Volume volume;
  PreparedSample prepared[kChunk];

  int32_t order = settings.filterSlope;
  LoadLanes(state, order);
  int lastCount = 0;
  for (int done = 0; done < frames; done += lastCount) {
    // A pending redesign and a new slope are taken before the chunk's first
    // sample. A redesign supersedes whatever the lanes were given.
    const bool redesigned = ApplyPendingBankRedesign(state, settings);
    if (redesigned) state.laneDesign = state.bankDesign;
    const int32_t slope = settings.filterSlope;
    if (slope != order) {
      // The banks take back what the lanes hold; the lanes take the banks'
      // sections for the new slope.
      if (lastCount > 0)
        StoreLaneHistories(state.lanes, state.bankLeft, state.bankRight, order, lastCount);
      UpdateBanksToLaneDesign(state);
      order = slope;
      LoadLanes(state, order);
    } else if (redesigned) {
      LoadLaneCoefficients(state.lanes, state.bankLeft, state.bankRight, order);
    }
    const int count = frames - done < kChunk ? frames - done : kChunk;
    lastCount = PrepareChunk(state, settings, hostId, io, done, count, order, prepared);
    RunSplitLanes(state.lanes, lastCount);
    MixChunk(state, settings, io, prepared, done, lastCount, volume);
  }
  StoreLaneHistories(state.lanes, state.bankLeft, state.bankRight, order, lastCount);
  UpdateBanksToLaneDesign(state);
}
