#pragma once

#include "core/MonitorSettings.h"
#include "dsp/MonitorProcessorState.h"

// The processor as it stood before the lane split: one sample at a time, both
// banks split side by side with scalar ticks, every glide design written
// straight into the banks. Kept unchanged as the benchmarks' baseline (the
// speed of the lane split is measured against it in the same run) and as the
// tests' reference (the lane split must give its output bit for bit).
namespace baseline {

// SplitBands on two banks at once, as the processor ran it.
void SplitBandsPair(CrossoverBank& left, double xLeft, CrossoverBank& right, double xRight,
                    int32_t order);

// ProcessCrossoverMonitor as it was. Uses and updates the same state.
void ProcessCrossoverMonitor(MonitorProcessorState& state, const MonitorSettings& settings,
                             int hostId, double** in, double** out, int frames, int nIn, int nOut);

} // namespace baseline
