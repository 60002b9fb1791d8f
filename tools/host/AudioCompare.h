#pragma once

#include "tools/host/AudioBuffer.h"

#include <cstddef>
#include <string>

// How two renders differ: a and b must have the same rate and length, and
// every channel of a must hold the same samples, bit for bit, as the channel
// of b at the same place (b may have more channels, which are not looked at).
struct AudioComparison {
  bool same = false;
  std::string text; // one line: what was compared, or the first difference
};

AudioComparison CompareAudio(const AudioBuffer& a, const AudioBuffer& b);
