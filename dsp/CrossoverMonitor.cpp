#include "dsp/CrossoverMonitor.h"
#include "dsp/GainFromDecibels.h"

#include "dsp/CrossoverBank.h"
#include "dsp/MonitorMatrix.h"
#include "dsp/ProcessorRequests.h"

#include <cmath>
#include <limits>
#include <utility>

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
    ApplyPendingRequests(state, settings);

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
      SplitBandsPair(bankL, L, bankR, R, order);
      ApplyMonitorMode(state.outputPair, monitorMode, L, R, L, R, 0.0, placement, false);
      pairs[0][0] = state.outputPair[0];
      pairs[0][1] = state.outputPair[1];
    } else if (mode == kModeMultiChannel) {
      SplitBandsPair(bankL, L, bankR, R, order);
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
        SplitBandsPair(bankL, (L + R) * 0.5, bankR, (L - R) * 0.5, order);
        const double mid = mode == kModeMidSum ? WeightedSum(g, bankL) : PlainSum(bankL);
        const double side = mode == kModeSideDiff ? WeightedSum(g, bankR) : PlainSum(bankR);
        wetL = (1.0 - A) * (mid + side) + A * L;
        wetR = (1.0 - A) * (mid - side) + A * R;
      } else {
        SplitBandsPair(bankL, L, bankR, R, order);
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
