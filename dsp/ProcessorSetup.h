#pragma once

#include "core/MonitorSettings.h"
#include "dsp/MonitorProcessorState.h"

#include <cstdint>

// Designs both banks in full (as DesignCrossoverBank on each) with the
// crossover settings, filter slope and lastSampleRate, and records it.
void DesignProcessorBanks(MonitorProcessorState& state, const MonitorSettings& settings);

// Dim ramp set-up: the first call fixes a 1000 ms ramp at the current rate
// (44,100 samples at construction) with the gain at 1; later calls leave the
// ramp alone, so a dim change lasts as long at every rate and a rate change
// never resets the dim gain.
void SetUpDimRamp(MonitorProcessorState& state);

// Smoother and glide coefficients for lastSampleRate; every glide ends at its
// crossover setting, in phase 0 so the next processed sample redesigns.
void SetUpCoefficientsAndGlides(MonitorProcessorState& state, const MonitorSettings& settings);

// First initialisation, after lastSampleRate and lastBlockSize were taken from
// the framework: clears and designs both banks, sets up the dim ramp, and
// starts every smoother at 0 (so the band gains fade in over about 10 ms).
void InitProcessorOnConstruction(MonitorProcessorState& state, const MonitorSettings& settings);

// Re-initialisation for a new rate or block size: redesigns both banks and
// recomputes the coefficients; filter histories and smoother states stay,
// except values that are not finite (left by a rate that was not a number, or
// by the host's input), which are cleared so that the processor recovers.
void ReinitProcessor(MonitorProcessorState& state, const MonitorSettings& settings);

// The reset rule: when the rate (a rate that is not a number always counts as
// new) or the block size differs from the last seen, takes both and returns
// true; the caller then re-initialises.
bool TakeChangedRateAndBlockSize(MonitorProcessorState& state, double sampleRate,
                                 int32_t blockSize);
