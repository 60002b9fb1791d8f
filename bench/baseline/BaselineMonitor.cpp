#include "bench/baseline/BaselineMonitor.h"

#include "dsp/CrossoverBank.h"
#include "dsp/CrossoverMonitor.h"
#include "dsp/GainFromDecibels.h"
#include "dsp/MonitorMatrix.h"
#include "dsp/ProcessorRequests.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

// RunCascade for sections that each take one plain tick per sample (see
// SplitBandsPair): the same arithmetic without the per-section type dispatch.
inline double RunCascadeTicks(BiquadCascade& cascade, double x, int pairs) {
  BiquadSection* s = cascade.sections;
  double y = x;
  for (int k = 0; k < pairs; ++k) y = TickBiquad(s[2 * k + 1], TickBiquad(s[2 * k], y));
  return y;
}

} // namespace

void baseline::SplitBandsPair(CrossoverBank& left, double xLeft, CrossoverBank& right,
                              double xRight, int32_t order) {
  BiquadCascade* const l = left.cascades;
  BiquadCascade* const r = right.cascades;
  left.filterOrder = order;
  right.filterOrder = order;
  const int n = ActiveSectionPairs(order);
  // The cascades of SplitBands, each on the same input (lo, hi and up are
  // its branches), in four steps whose cascades do not depend on each other,
  // left and right side by side: the processor overlaps each step's
  // recursions instead of waiting out one chain at a time. Running whole
  // cascades one after the other keeps each value in a register.
  // 1: low-pass and high-pass at f2.
  const double lowPassL = RunCascadeTicks(l[3], xLeft, n);
  const double highPassL = RunCascadeTicks(l[2], xLeft, n);
  const double lowPassR = RunCascadeTicks(r[3], xRight, n);
  const double highPassR = RunCascadeTicks(r[2], xRight, n);
  // 2: the f3 all-pass on the low branch, the f1 all-pass on the high branch.
  const double lowF3L = RunCascadeTicks(l[11], lowPassL, n) + RunCascadeTicks(l[10], lowPassL, n);
  const double hiL = RunCascadeTicks(l[13], highPassL, n) + RunCascadeTicks(l[12], highPassL, n);
  const double lowF3R = RunCascadeTicks(r[11], lowPassR, n) + RunCascadeTicks(r[10], lowPassR, n);
  const double hiR = RunCascadeTicks(r[13], highPassR, n) + RunCascadeTicks(r[12], highPassR, n);
  // 3: the f4 all-pass on the low branch; low-pass and high-pass at f3 on the high one.
  const double loL = RunCascadeTicks(l[15], lowF3L, n) + RunCascadeTicks(l[14], lowF3L, n);
  const double midL = RunCascadeTicks(l[5], hiL, n), upL = RunCascadeTicks(l[4], hiL, n);
  const double loR = RunCascadeTicks(r[15], lowF3R, n) + RunCascadeTicks(r[14], lowF3R, n);
  const double midR = RunCascadeTicks(r[5], hiR, n), upR = RunCascadeTicks(r[4], hiR, n);
  // 4: the split at f1, the f4 all-pass on band 2, the split at f4.
  left.bandOut[0] = RunCascadeTicks(l[1], loL, n);
  left.bandOut[1] = RunCascadeTicks(l[0], loL, n);
  left.bandOut[2] = RunCascadeTicks(l[17], midL, n) + RunCascadeTicks(l[16], midL, n);
  left.bandOut[3] = RunCascadeTicks(l[7], upL, n);
  left.bandOut[4] = RunCascadeTicks(l[6], upL, n);
  right.bandOut[0] = RunCascadeTicks(r[1], loR, n);
  right.bandOut[1] = RunCascadeTicks(r[0], loR, n);
  right.bandOut[2] = RunCascadeTicks(r[17], midR, n) + RunCascadeTicks(r[16], midR, n);
  right.bandOut[3] = RunCascadeTicks(r[7], upR, n);
  right.bandOut[4] = RunCascadeTicks(r[6], upR, n);
}

namespace {

constexpr int kPairs = 5;
constexpr int kMaxOutputs = 2 * kPairs;

// A crossfade is under way while its smoother is strictly between the ends.
bool IsFading(double s) {
  return s > 1e-4 && s < 0.9999;
}

// Moves each crossover toward its setting (one-pole, 20 ms; a jump once within
// the threshold) and redesigns both banks in any sample where one changed.
void StepCrossoverGlides(MonitorProcessorState& state, const MonitorSettings& settings,
                         int32_t order) {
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
  if (!anyChanged) return;
  const FrequencyGlide* g = state.crossoverGlides;
  const double hz[4] = {g[0].current, g[1].current, g[2].current, g[3].current};
  // Only the cascades of the frequencies that moved are designed again.
  UpdateCrossoverBankPair(state.bankLeft, state.bankRight, state.bankDesign, hz, order,
                          state.lastSampleRate);
}

double WeightedSum(const double (&gain)[CrossoverBank::kBands], const CrossoverBank& bank) {
  double sum = 0.0;
  for (int k = 0; k < CrossoverBank::kBands; ++k) sum += gain[k] * bank.bandOut[k];
  return sum;
}

double PlainSum(const CrossoverBank& bank) {
  double sum = 0.0;
  for (int k = 0; k < CrossoverBank::kBands; ++k) sum += bank.bandOut[k];
  return sum;
}

} // namespace

void baseline::ProcessCrossoverMonitor(MonitorProcessorState& state,
                                       const MonitorSettings& settings, int hostId, double** in,
                                       double** out, int frames, int nIn, int nOut) {
  if (nIn < 1 || nOut < 1) return;

  // The side-chain switches hold for the whole block.
  const bool scMonitor = settings.sideChainMonitor > 0;
  const double scTarget = scMonitor ? 1.0 : 0.0;
  const InputSources src = SelectInputSources(nIn, nOut, settings.sideChainEnabled > 0);
  const double* inLeft = in[src.left];
  const double* inRight = in[src.right];
  const double* inSideLeft = in[src.sideLeft];
  const double* inSideRight = in[src.sideRight];
  const int outputs = nOut < kMaxOutputs ? nOut : kMaxOutputs;

  double volumeDb = std::numeric_limits<double>::quiet_NaN();
  double volume = 0.0;
  CrossoverBank& bankL = state.bankLeft;
  CrossoverBank& bankR = state.bankRight;

  for (int n = 0; n < frames; ++n) {
    if (state.requests.pending.load(std::memory_order_relaxed) != 0)
      ApplyRequestsNow(state, settings);

    double L = inLeft[n];
    double R = inRight[n];
    double SL = inSideLeft[n];
    double SR = inSideRight[n];
    if (nOut == 1) {
      if (scMonitor)
        SL = SR = (SL + SR) * 0.5;
      else
        L = R = (L + R) * 0.5;
    }

    // Side-chain crossfade; from here on L and R are the dry signal.
    const double sc = StepSmoother(state.sideChainSmoother, scTarget);
    if (IsFading(sc)) {
      L = L * (1.0 - sc) + sc * SL;
      R = R * (1.0 - sc) + sc * SR;
    } else if (scMonitor) {
      L = SL;
      R = SR;
    }

    double g[CrossoverBank::kBands];
    double gainSum = 0.0;
    for (int k = 0; k < CrossoverBank::kBands; ++k) {
      const double target = settings.bandGain[k];
      g[k] = StepSmoother(state.bandGainSmoothers[k], std::fabs(target));
      gainSum += target;
    }
    const int32_t mode = settings.processingMode;
    const double allBandsTarget = (mode != kModeMultiChannel && gainSum > 4.5) ? 1.0 : 0.0;

    const int32_t order = settings.filterSlope;
    if (hostId != kHostIdProTools) StepCrossoverGlides(state, settings, order);

    const double bypassTarget = settings.bypass == 1 ? 1.0 : 0.0;
    const double H = StepSmoother(state.bypassSmoother, bypassTarget);
    const bool fading = IsFading(H);

    const int32_t monitorMode = settings.monitorMode;
    const int32_t placement = settings.monitorPlacement;
    double pairs[kPairs][2] = {};

    if (!fading && bypassTarget == 1.0) {
      // Bypassed: the filters keep running so they are current on return.
      baseline::SplitBandsPair(bankL, L, bankR, R, order);
      ApplyMonitorMode(state.outputPair, monitorMode, L, R, L, R, 0.0, placement, false);
      pairs[0][0] = state.outputPair[0];
      pairs[0][1] = state.outputPair[1];
    } else if (mode == kModeMultiChannel) {
      baseline::SplitBandsPair(bankL, L, bankR, R, order);
      for (int k = 0; k < CrossoverBank::kBands; ++k) {
        const int32_t route = settings.channelRoute[k];
        if (route < 0 || route >= kPairs) continue; // out of range: the band is dropped
        pairs[route][0] += g[k] * bankL.bandOut[k];
        pairs[route][1] += g[k] * bankR.bandOut[k];
      }
      if (fading) {
        pairs[0][0] = pairs[0][0] * (1.0 - H) + H * L;
        pairs[0][1] = pairs[0][1] * (1.0 - H) + H * R;
        for (int p = 1; p < kPairs; ++p) {
          pairs[p][0] *= 1.0 - H;
          pairs[p][1] *= 1.0 - H;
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
        baseline::SplitBandsPair(bankL, (L + R) * 0.5, bankR, (L - R) * 0.5, order);
        const double mid = mode == kModeMidSum ? WeightedSum(g, bankL) : PlainSum(bankL);
        const double side = mode == kModeSideDiff ? WeightedSum(g, bankR) : PlainSum(bankR);
        wetL = (1.0 - A) * (mid + side) + A * L;
        wetR = (1.0 - A) * (mid - side) + A * R;
      } else {
        baseline::SplitBandsPair(bankL, L, bankR, R, order);
        const double sumL = mode == kModeRight ? PlainSum(bankL) : WeightedSum(g, bankL);
        const double sumR = mode == kModeLeft ? PlainSum(bankR) : WeightedSum(g, bankR);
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
    const double db = settings.outputVolumeDb;
    if (!(db == volumeDb)) { // the exponential only when the setting moved
      volumeDb = db;
      volume = GainFromDecibels(db);
    }
    for (int k = 0; k < outputs; ++k) out[k][n] = pairs[k / 2][k % 2] * dim * volume;
  }
}
