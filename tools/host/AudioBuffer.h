#pragma once

#include <cstddef>
#include <vector>

// Planar audio at one sample rate: one vector of samples per channel, all of
// the same length.
struct AudioBuffer {
  double sampleRate = 48000.0;
  std::vector<std::vector<float>> channels;

  AudioBuffer() = default;
  AudioBuffer(double rate, int nChannels, size_t nFrames)
      : sampleRate(rate), channels(static_cast<size_t>(nChannels), std::vector<float>(nFrames)) {}

  int NChannels() const { return static_cast<int>(channels.size()); }
  size_t NFrames() const { return channels.empty() ? 0 : channels.front().size(); }
};
