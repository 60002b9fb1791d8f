/*
 * Measures audio channels in dBFS: MeasureLevels skips the opening seconds, sums energy and peak
 * over the finite samples and asks ToneAmplitude for each requested frequency. AmplitudeToDb turns
 * every amplitude into decibels held at kFloorDb or above, and FormatLevels prints one channel's
 * result as a text line.
 */
#include "tools/host/LevelMeter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

double AmplitudeToDb(double amplitude) {
  // Zero, negative and NaN amplitudes all read kFloorDb, since only a positive value reaches
  // log10; 0.1 gives -20 dB, and 1e-7, which would be -140 dB, is held at -120.
  return amplitude > 0.0 ? std::max(kFloorDb, 20.0 * std::log10(amplitude)) : kFloorDb;
}

double ToneAmplitude(const std::vector<float>& x, double sampleRate, double hz, size_t start,
                     size_t end) {
  end = std::min(end, x.size());
  // Fewer than two samples return 0, which also keeps length - 1 in the window formula from being
  // zero.
  if (end <= start + 1) return 0.0;
  const size_t length = end - start;
  const double omega = 2.0 * std::numbers::pi * hz / sampleRate;
  const double coefficient = 2.0 * std::cos(omega);
  // Goertzel recurrence over the windowed samples.
  double s1 = 0.0, s2 = 0.0, windowSum = 0.0;
  for (size_t n = 0; n < length; ++n) {
    double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(n) /
                                    static_cast<double>(length - 1));
    windowSum += w;
    double s0 = w * x[start + n] + coefficient * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  double real = s1 - s2 * std::cos(omega);
  double imag = s2 * std::sin(omega);
  // Dividing by the window's sum undoes the window's gain: a sine of amplitude A on the bin
  // frequency gives a magnitude near A times windowSum over 2, so 0.1 reads back as about 0.1.
  return 2.0 * std::sqrt(real * real + imag * imag) / windowSum;
}

std::vector<ChannelLevels> MeasureLevels(const AudioBuffer& audio,
                                         const std::vector<double>& toneHz, double skipSeconds) {
  std::vector<ChannelLevels> result;
  const size_t frames = audio.NFrames();
  // A negative skip counts as 0, and one longer than the audio leaves nothing to measure; 0.5 s at
  // 48000 Hz starts at frame 24000.
  const size_t start =
      std::min(frames, static_cast<size_t>(std::max(0.0, skipSeconds) * audio.sampleRate));
  for (const std::vector<float>& x : audio.channels) {
    ChannelLevels levels;
    levels.nonFinite = static_cast<size_t>(
        std::count_if(x.begin(), x.end(), [](float v) { return !std::isfinite(v); }));
    double energy = 0.0, peak = 0.0;
    for (size_t n = start; n < frames; ++n) {
      if (!std::isfinite(x[n])) continue;
      energy += static_cast<double>(x[n]) * x[n];
      peak = std::max(peak, std::fabs(static_cast<double>(x[n])));
    }
    levels.rmsDb = AmplitudeToDb(
        frames > start ? std::sqrt(energy / static_cast<double>(frames - start)) : 0.0);
    levels.peakDb = AmplitudeToDb(peak);
    for (double hz : toneHz)
      levels.toneDb.push_back(AmplitudeToDb(ToneAmplitude(x, audio.sampleRate, hz, start, frames)));
    result.push_back(std::move(levels));
  }
  return result;
}

std::string FormatLevels(const ChannelLevels& levels, int channel,
                         const std::vector<double>& toneHz) {
  char text[96];
  std::snprintf(text, sizeof text, "ch %2d  rms %6.1f  peak %6.1f dBFS  | tones", channel,
                levels.rmsDb, levels.peakDb);
  std::string line = text;
  for (size_t k = 0; k < toneHz.size() && k < levels.toneDb.size(); ++k) {
    double hz = toneHz[k];
    if (hz >= 1000.0)
      std::snprintf(text, sizeof text, "  %gk %6.1f", hz / 1000.0, levels.toneDb[k]);
    else
      std::snprintf(text, sizeof text, "  %g %6.1f", hz, levels.toneDb[k]);
    line += text;
  }
  if (levels.nonFinite > 0) line += "  non-finite " + std::to_string(levels.nonFinite);
  return line;
}
