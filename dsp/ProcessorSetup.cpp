/*
 * Sets up the processor state: both banks designed from the settings at lastSampleRate, the dim
 * ramp, and the smoother and glide coefficients. Construction clears the banks and smoothers and
 * drops pending requests. Re-initialisation keeps histories and smoother states but zeroes any
 * that are not finite before it redesigns. TakeChangedRateAndBlockSize stores the new rate first,
 * so the design and the coefficients that follow use it.
 */
#include "dsp/ProcessorSetup.h"

#include "dsp/CrossoverBank.h"

#include <cmath>

void DesignProcessorBanks(MonitorProcessorState& state, const MonitorSettings& settings) {
  const double hz[4] = {settings.crossoverHz[0], settings.crossoverHz[1], settings.crossoverHz[2],
                        settings.crossoverHz[3]};
  // The record is marked invalid first, so the pair update designs both banks in full rather than
  // relying on the last recorded design.
  state.bankDesign.valid = false;
  UpdateCrossoverBankPair(state.bankLeft, state.bankRight, state.bankDesign, hz,
                          settings.filterSlope, state.lastSampleRate);
}

void SetUpDimRamp(MonitorProcessorState& state) {
  LinearRamp& ramp = state.dimRamp;
  if (ramp.rampTimeMs == 1000.0) return;
  ramp.rampTimeMs = 1000.0;
  // The length is the rate truncated, which is one second of samples: at 48000 Hz it is 48000
  // samples with a step of 1/48000.
  ramp.lengthSamples = static_cast<int32_t>(state.lastSampleRate);
  ramp.step = 1.0 / ramp.lengthSamples;
  ramp.current = ramp.start = ramp.target = 1.0;
  ramp.counter = 0;
}

void SetUpCoefficientsAndGlides(MonitorProcessorState& state, const MonitorSettings& settings) {
  const double fs = state.lastSampleRate;
  // At 48000 Hz this is 10^(-1/480), about 0.99521.
  const double tenMs = SmootherCoefficient(0.01, fs);
  for (ParamSmoother& s : state.bandGainSmoothers) s.coefficient = tenMs;
  state.allBandsSmoother.coefficient = tenMs;
  state.bypassSmoother.coefficient = tenMs;
  state.sideChainSmoother.coefficient = SmootherCoefficient(0.1, fs);
  const double glideCoefficient = SmootherCoefficient(0.02, fs);
  for (int k = 0; k < 4; ++k) {
    FrequencyGlide& g = state.crossoverGlides[k];
    // The glide starts at its setting, so after a reset it does not glide from the old frequency.
    g.current = settings.crossoverHz[k];
    g.phase = 0;
    g.threshold = 1.0;
    g.coefficient = glideCoefficient;
  }
}

void InitProcessorOnConstruction(MonitorProcessorState& state, const MonitorSettings& settings) {
  ResetCrossoverBank(state.bankLeft);
  ResetCrossoverBank(state.bankRight);
  DesignProcessorBanks(state, settings);
  SetUpDimRamp(state);
  for (ParamSmoother& s : state.bandGainSmoothers) s.state = 0.0;
  state.allBandsSmoother.state = 0.0;
  state.bypassSmoother.state = 0.0;
  state.sideChainSmoother.state = 0.0;
  SetUpCoefficientsAndGlides(state, settings);
  // Nothing asked before now applies: the state was just built from the settings.
  state.requests.pending.store(0, std::memory_order_relaxed);
  // With dimTarget equal to the ramp's target, a later RequestDimTarget with the same value raises
  // no restart.
  state.requests.dimTarget.store(state.dimRamp.target, std::memory_order_relaxed);
}

namespace {

void ClearIfNotFinite(double& value) {
  if (!std::isfinite(value)) value = 0.0;
}

} // namespace

void ReinitProcessor(MonitorProcessorState& state, const MonitorSettings& settings) {
  ClearNonFiniteHistory(state.bankLeft);
  ClearNonFiniteHistory(state.bankRight);
  // A smoother that is not finite starts again from 0, as after construction.
  for (ParamSmoother& s : state.bandGainSmoothers) ClearIfNotFinite(s.state);
  ClearIfNotFinite(state.allBandsSmoother.state);
  ClearIfNotFinite(state.bypassSmoother.state);
  ClearIfNotFinite(state.sideChainSmoother.state);
  ClearIfNotFinite(state.outputPair[0]);
  ClearIfNotFinite(state.outputPair[1]);
  DesignProcessorBanks(state, settings);
  SetUpDimRamp(state);
  SetUpCoefficientsAndGlides(state, settings);
}

bool TakeChangedRateAndBlockSize(MonitorProcessorState& state, double sampleRate,
                                 int32_t blockSize) {
  if (sampleRate == state.lastSampleRate && blockSize == state.lastBlockSize) return false;
  state.lastBlockSize = blockSize;
  state.lastSampleRate = sampleRate;
  return true;
}
