#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

// An output channel whose every sample lies below 2^-24 (about -144 dBFS, less
// than the smallest step of 24-bit audio) holds nothing a listener or a
// converter could tell from silence: faded gains, and the remains the
// processor's filters keep on silent input (they add 1e-24 against denormals
// and stay many orders of magnitude below this). Such a channel is written
// as exact zeros, so that the layer can tell the host it is silent (VST 3
// silence flags, CLAP constant channels) and the host then finds zeros
// wherever it is told so. A sounding channel costs one comparison.
inline constexpr double kSilentBelow = 1.0 / 16777216.0;

// Writes a silent channel as zeros; whether it was silent.
template <typename Sample> bool ZeroIfSilent(Sample* samples, size_t frames) {
  if (samples == nullptr || !std::all_of(samples, samples + frames, [](Sample x) {
        return std::fabs(x) < static_cast<Sample>(kSilentBelow);
      }))
    return false;
  std::fill(samples, samples + frames, Sample(0));
  return true;
}
