#include "tools/host/TestSignal.h"

#include <cmath>
#include <numbers>

namespace {

// A small deterministic generator of uniform values in -1 to 1.
class NoiseSource {
public:
  explicit NoiseSource(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
  double Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }

private:
  uint32_t state;
};

// Noise falling by about 3 dB per octave: a sum of held random rows where row
// k takes a new value every 2^k samples, so each row covers one octave lower.
class PinkishNoise {
public:
  explicit PinkishNoise(uint32_t seed) : source(seed) {
    for (double& row : rows) row = source.Next();
  }
  double Next() {
    ++counter;
    for (int k = 0; k < kRows; ++k)
      if ((counter & ((1u << k) - 1)) == 0) rows[static_cast<size_t>(k)] = source.Next();
    double sum = source.Next();
    for (double row : rows) sum += row;
    return sum / (kRows + 1);
  }

private:
  static constexpr int kRows = 12;
  NoiseSource source;
  std::array<double, kRows> rows{};
  uint32_t counter = 0;
};

} // namespace

AudioBuffer TestSignal::Generate(double sampleRate, double seconds, uint32_t seed) {
  const size_t frames = static_cast<size_t>(std::lround(sampleRate * seconds));
  AudioBuffer audio(sampleRate, 2, frames);
  PinkishNoise noise[2] = {PinkishNoise(seed), PinkishNoise(seed * 7919u + 17u)};

  // The held rows give a known spread: measure it once and scale to kNoiseRms.
  std::vector<double> raw[2];
  double energy = 0.0;
  for (int c = 0; c < 2; ++c) {
    raw[c].resize(frames);
    for (size_t n = 0; n < frames; ++n) {
      raw[c][n] = noise[c].Next();
      energy += raw[c][n] * raw[c][n];
    }
  }
  double noiseGain = frames > 0 ? kNoiseRms / std::sqrt(energy / (2.0 * frames)) : 0.0;

  for (size_t n = 0; n < frames; ++n) {
    double t = static_cast<double>(n) / sampleRate;
    double mid = 0.0, side = 0.0;
    for (size_t k = 0; k < kToneHz.size(); ++k) {
      double tone = kToneAmplitude * std::sin(2.0 * std::numbers::pi * kToneHz[k] * t);
      (static_cast<int>(k) == kSideOnlyTone ? side : mid) += tone;
    }
    audio.channels[0][n] = static_cast<float>(mid + side + noiseGain * raw[0][n]);
    audio.channels[1][n] = static_cast<float>(mid - side + noiseGain * raw[1][n]);
  }
  return audio;
}

AudioBuffer TestSignal::Tone(double sampleRate, double seconds, double hz, double amplitude) {
  const size_t frames = static_cast<size_t>(std::lround(sampleRate * seconds));
  AudioBuffer audio(sampleRate, 2, frames);
  for (size_t n = 0; n < frames; ++n) {
    float v = static_cast<float>(
        amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(n) / sampleRate));
    audio.channels[0][n] = audio.channels[1][n] = v;
  }
  return audio;
}
