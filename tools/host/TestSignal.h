#pragma once

#include "tools/host/AudioBuffer.h"

#include <array>
#include <cstdint>

// The demo's test signal: five sine tones, one inside each band of the default
// crossovers (200, 700, 2500 and 8000 Hz), over quiet pink-ish noise that is
// independent on the two channels. Every tone is in phase on both channels
// except the fourth, which is in opposite phase, so it lives only in the side
// signal and vanishes from the mid.
struct TestSignal {
  static constexpr std::array<double, 5> kToneHz = {80.0, 400.0, 1300.0, 4500.0, 14000.0};
  static constexpr int kSideOnlyTone = 3;
  static constexpr double kToneAmplitude = 0.1; // -20 dBFS
  static constexpr double kNoiseRms = 0.02;     // about -34 dBFS

  // Stereo; the same seed gives the same samples.
  static AudioBuffer Generate(double sampleRate, double seconds, uint32_t seed = 1);
  // One tone on both channels, in phase, with no noise.
  static AudioBuffer Tone(double sampleRate, double seconds, double hz, double amplitude);
};
