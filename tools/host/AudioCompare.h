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
struct AudioComparison {
  bool same = false;
  size_t silentZeros = 0; // samples the same only by that rule
  std::string text;       // one line: what was compared, or the first difference
};

AudioComparison CompareAudio(const AudioBuffer& a, const AudioBuffer& b);
