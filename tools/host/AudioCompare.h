#pragma once

#include "tools/host/AudioBuffer.h"

#include <cstddef>
#include <string>

// How two renders differ: a and b must have the same rate and length, and
// every channel of a must hold the same samples, bit for bit, as the channel
// of b at the same place (b may have more channels, which are not looked at).
// A sample below the silence threshold in one file and an exact zero in the
// other counts as the same: the VST 3 and CLAP layers write a channel whose
// block is silent as zeros, the other layers pass on what the processor left.
// With a tolerance above 0, samples at most that far apart count as the same
// too (renders of the same plug-in built by another compiler, say).
struct AudioComparison {
  bool same = false;
  size_t silentZeros = 0; // samples the same only by that rule
  double largest = 0.0;   // the largest difference of two other samples (NaN: infinite)
  std::string text;       // one line: what was compared, or the first difference
};

AudioComparison CompareAudio(const AudioBuffer& a, const AudioBuffer& b, double tolerance = 0.0);
