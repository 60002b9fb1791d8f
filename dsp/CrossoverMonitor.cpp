#include "dsp/CrossoverMonitor.h"
#include "dsp/GainFromDecibels.h"

#include "dsp/CrossoverBank.h"
#include "dsp/MonitorChunk.h"
#include "dsp/ProcessorRequests.h"
#include "dsp/SplitLanes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// The processor runs a block in chunks of up to SplitLanes::kChunk samples.
// At the start of a chunk it takes the handler's pending requests and reads
// the settings; then it works out, sample by sample, what follows a recurrence
// (crossover glides, smoothers, the dim ramp), and the lane path runs the
// chunk whole: inputs, side chain, the split of both banks, band gains,
// modes, routing, matrix, dim, volume, outputs. Nothing computed after the
// recurrences feeds back into them, so each sample comes out as if it had been
// run on its own. A glide hands its designs to the lanes at their samples.

namespace {

constexpr int kMaxOutputs = MonitorChunk::kMaxOutputs;
constexpr int kChunk = SplitLanes::kChunk;

// A crossfade is under way while its smoother is strictly between the ends.
bool IsFading(double s) {
  return s > 1e-4 && s < 0.9999;
}

bool SameBits(double a, double b) {
  uint64_t x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

// Sets all kChunk samples of `out` to `value`, unless they hold it already.
void FillConstant(double* out, double value, MonitorChunk::Constant& constant) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  if (constant.known && constant.bits == bits) return;
  std::fill(out, out + kChunk, value);
  constant = {true, bits};
}

// `count` steps of the smoother toward `target` into `out`. A step that
// leaves the state as it was will do so ever after, so from there on the rest
// is that value. Returns whether the values vary within the chunk.
bool FillSmoother(ParamSmoother& s, double target, double* out, int count,
                  MonitorChunk::Constant& constant) {
  for (int i = 0; i < count; ++i) {
    const double before = s.state;
    const double value = StepSmoother(s, target);
    if (SameBits(value, before)) {
      if (i == 0) {
        FillConstant(out, value, constant);
        return false;
      }
      std::fill(out + i, out + count, value);
      constant.known = false;
      return true;
    }
    out[i] = value;
  }
  constant.known = false;
  return true;
}

// `count` steps of the dim ramp into `out`. A ramp at its end stays at its
// target.
void FillDimRamp(LinearRamp& r, double* out, int count, MonitorChunk::Constant& constant) {
  if (r.counter >= r.lengthSamples) {
    r.counter = r.lengthSamples;
    r.current = r.target;
    FillConstant(out, r.current, constant);
    return;
  }
  for (int i = 0; i < count; ++i) out[i] = StepLinearRamp(r);
  constant.known = false;
}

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

// Whether every crossover is settled at its setting, so that no glide step
// changes anything.
bool GlidesSettled(const MonitorProcessorState& state, const double (&hz)[4]) {
  for (int k = 0; k < 4; ++k) {
    const FrequencyGlide& g = state.crossoverGlides[k];
    if (g.phase != 1 || !(g.current - hz[k] == 0.0)) return false;
  }
  return true;
}

// Moves a crossover one sample toward its setting (one-pole, 20 ms; a jump
// once within the threshold); `changed` tells whether it moved, so that its
// cascades are redesigned.
void StepCrossoverGlide(FrequencyGlide& g, double target) {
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

// Steps the glides over at most `count` samples and hands the lanes the
// designs they ask for; stops early when the lanes could not take the designs
// of another sample. Returns the samples stepped (at least 1).
//
// The glides are stepped as local copies (so that the stores of the designs
// cannot touch them and each step waits only for its last), and a glide
// settled at its setting not at all: it stays so. The first sample where any
// moved is planned as AddLaneDesigns plans it, which brings the record to
// these settings; after it only a moving glide's design frequency can differ
// from the record's, so only those are compared.
int StepGlides(MonitorProcessorState& state, const double (&hz)[4], int count, int32_t order) {
  SplitLanes& lanes = state.lanes;
  FrequencyGlide* glides = state.crossoverGlides;
  if (GlidesSettled(state, hz)) {
    for (int k = 0; k < 4; ++k) glides[k].changed = false;
    return count;
  }
  FrequencyGlide g[4] = {glides[0], glides[1], glides[2], glides[3]};
  uint32_t moving = 0; // the glides not settled at their settings
  for (int k = 0; k < 4; ++k) {
    const bool settled = g[k].phase == 1 && g[k].current - hz[k] == 0.0;
    moving |= static_cast<uint32_t>(!settled) << k;
    g[k].changed = false;
  }
  CrossoverDesignRecord& record = state.laneDesign;
  const double rate = state.lastSampleRate;
  // The samples, with `step` stepping the moving glides (true when any moved)
  // and `now` giving glide k's frequency.
  const auto run = [&](auto step, auto now) __attribute__((always_inline)) {
    bool planned = false;
    int i = 0;
    for (; i < count; ++i) {
      if (i > 0 && !LaneDesignsHaveRoom(lanes)) break; // the glides end where the lanes stopped
      if (!step()) continue;
      if (!planned) {
        const double all[4] = {now(0), now(1), now(2), now(3)};
        // Only the cascades of the frequencies that moved are designed again.
        AddLaneDesigns(lanes, record, i, all, order, rate);
        for (int j = 0; j < lanes.pairs; ++j) lanes.pairQ[j] = record.pairQ[j];
        planned = true;
        continue;
      }
      for (uint32_t m = moving; m != 0; m &= m - 1) {
        const int k = __builtin_ctz(m);
        const double f = CrossoverDesignHz(now(k), rate);
        if (!(record.hz[k] == f)) AddLaneDesign(lanes, i, k, f, rate);
        record.hz[k] = f;
      }
    }
    return i;
  };
  int stepped;
  if ((moving & (moving - 1)) == 0) {
    // One glide moves (one crossover automated): it stays in registers.
    const int k1 = __builtin_ctz(moving);
    FrequencyGlide one = g[k1];
    stepped = run(
        [&]() __attribute__((always_inline)) {
          StepCrossoverGlide(one, hz[k1]);
          return one.changed;
        },
        [&](int k) __attribute__((always_inline)) { return k == k1 ? one.current : g[k].current; });
    g[k1] = one;
  } else {
    stepped = run(
        [&]() __attribute__((always_inline)) {
          bool moved = false;
          for (uint32_t m = moving; m != 0; m &= m - 1) {
            const int k = __builtin_ctz(m);
            StepCrossoverGlide(g[k], hz[k]);
            moved = moved || g[k].changed;
          }
          return moved;
        },
        [&](int k) __attribute__((always_inline)) { return g[k].current; });
  }
  for (int k = 0; k < 4; ++k) glides[k] = g[k];
  return stepped;
}

// The chunk's settings and every per-sample value that follows a recurrence,
// for `count` samples.
void PrepareChunkValues(MonitorProcessorState& state, const MonitorSettings& settings,
                        MonitorChunk& c, int count, Volume& volume) {
  c.mode = settings.processingMode;
  c.monitorMode = settings.monitorMode;
  c.placement = settings.monitorPlacement;
  c.swap = c.mode == kModeStereo && settings.swapLeftRight == 1;
  for (int k = 0; k < MonitorChunk::kBands; ++k) c.route[k] = settings.channelRoute[k];
  c.volume = volume.For(settings.outputVolumeDb);

  const bool scMoves = FillSmoother(state.sideChainSmoother, c.scMonitor ? 1.0 : 0.0, c.sideChain,
                                    count, c.sideChainConstant);
  c.needSide = c.scMonitor || scMoves || IsFading(c.sideChain[0]);

  const double bypassTarget = settings.bypass == 1 ? 1.0 : 0.0;
  const bool bypassMoves =
      FillSmoother(state.bypassSmoother, bypassTarget, c.bypass, count, c.bypassConstant);
  const bool firstFading = IsFading(c.bypass[0]);
  c.bypassOn = bypassTarget == 1.0;
  c.anyFading = bypassMoves || firstFading;
  c.anyBypassed = c.bypassOn && (bypassMoves || !firstFading);
  c.allBypassed = c.bypassOn && !bypassMoves && !firstFading;

  double gainSum = 0.0;
  for (int k = 0; k < MonitorChunk::kBands; ++k) {
    const double target = settings.bandGain[k];
    FillSmoother(state.bandGainSmoothers[k], std::fabs(target), c.bandGain[k], count,
                 c.bandGainConstant[k]);
    gainSum += target;
  }
  // The all-bands smoother steps in modes 0 to 4, on the samples not bypassed.
  if (c.mode != kModeMultiChannel && !c.allBypassed) {
    const double target = gainSum > 4.5 ? 1.0 : 0.0;
    ParamSmoother& s = state.allBandsSmoother;
    if (!c.anyBypassed) {
      FillSmoother(s, target, c.allBands, count, c.allBandsConstant);
    } else {
      for (int i = 0; i < count; ++i) {
        if (IsFading(c.bypass[i])) StepSmoother(s, target);
        c.allBands[i] = s.state;
      }
      c.allBandsConstant.known = false;
    }
  }
  FillDimRamp(state.dimRamp, c.dim, count, c.dimConstant);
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
  const InputSources src = SelectInputSources(nIn, nOut, settings.sideChainEnabled > 0);
  MonitorChunk& c = state.chunk;
  c.scMonitor = settings.sideChainMonitor > 0;
  c.mono = nOut == 1;
  c.outputs = nOut < kMaxOutputs ? nOut : kMaxOutputs;
  const double* sources[4] = {in[src.left], in[src.right], in[src.sideLeft], in[src.sideRight]};
  Volume volume;

  int32_t order = settings.filterSlope;
  LoadLanes(state, order);
  int lastCount = 0;
  for (int done = 0; done < frames; done += lastCount) {
    // Requests and a new slope are taken before the chunk's first sample. A
    // redesign supersedes whatever the lanes were given.
    ApplyPendingDimRestart(state);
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

    int count = frames - done < kChunk ? frames - done : kChunk;
    ClearLaneDesigns(state.lanes);
    if (hostId != kHostIdProTools) {
      const double hz[4] = {settings.crossoverHz[0], settings.crossoverHz[1],
                            settings.crossoverHz[2], settings.crossoverHz[3]};
      count = StepGlides(state, hz, count, order);
    }
    PrepareChunkValues(state, settings, c, count, volume);
    for (int k = 0; k < 4; ++k) c.source[k] = sources[k] + done;
    for (int k = 0; k < c.outputs; ++k) c.out[k] = out[k] + done;
    RunMonitorChunk(state.lanes, c, count);
    state.outputPair[0] = c.lastPair[0];
    state.outputPair[1] = c.lastPair[1];
    lastCount = count;
  }
  StoreLaneHistories(state.lanes, state.bankLeft, state.bankRight, order, lastCount);
  UpdateBanksToLaneDesign(state);
}
