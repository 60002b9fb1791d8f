#pragma once

#include "core/MonitorSettings.h"
#include "dsp/MonitorProcessorState.h"

// Input channel indices of the main pair (left, right) and of the side-chain
// pair for a block, chosen by the connected input and output counts. Where the
// side-chain pair repeats the main one no side chain is connected, and
// monitoring it plays the main input.
struct InputSources {
  int left, right, sideLeft, sideRight;
};

InputSources SelectInputSources(int nIn, int nOut, bool sideChainEnabled);

// The host id of Pro Tools; under it the crossovers do not glide (the handler
// asks for a bank redesign instead).
inline constexpr int kHostIdProTools = 2;

// The per-sample band-split monitor over one block: input and side-chain
// selection, mono output, side-chain crossfade, band gains, the six processing
// modes with their crossfade to dry when all bands pass, crossover glides,
// bypass, MultiChannel routing, monitor matrix, swap, dim and volume. Writes
// outputs 0 to min(nOut, 10) - 1 and nothing when nIn or nOut is below 1.
// `in` must hold a readable buffer of `frames` samples for every input index
// that the source table can choose (up to 3), connected or not; `out` one for
// each written output. Pending handler requests are applied, and the settings
// read, at the start of each chunk of up to 128 samples.
void ProcessCrossoverMonitor(MonitorProcessorState& state, const MonitorSettings& settings,
                             int hostId, double** in, double** out, int frames, int nIn, int nOut);
