#pragma once

#include "tools/host/AudioBuffer.h"

#include <cstddef>
#include <string>

// How far apart two renders are, sample by sample.
struct AudioDifference {
  bool sameShape = false; // the same rate, channel count and length
  bool bitForBit = false; // every sample the same bits (implies sameShape)
  double largest = 0.0;   // the largest absolute difference of two samples
  int channel = 0;        // where it is (from 0); NaN against a number counts as infinite
  size_t frame = 0;
};

AudioDifference CompareAudio(const AudioBuffer& a, const AudioBuffer& b);

// One line for people: "bit for bit", or the largest difference and where.
std::string DescribeDifference(const AudioDifference& difference);
