#pragma once

#include "tools/host/AudioBuffer.h"

#include <string>
#include <vector>

// Levels of one channel in dB relative to full scale (1.0): RMS, peak, and the
// amplitude of a sine at each asked frequency. Silence reads kFloorDb. NaN and
// infinite samples are counted apart and left out of RMS and peak, so that they
// cannot pass for silence.
struct ChannelLevels {
  double rmsDb = 0.0;
  double peakDb = 0.0;
  std::vector<double> toneDb;
  size_t nonFinite = 0; // over the whole channel, the skipped start included
};

constexpr double kFloorDb = -120.0;

// 20 log10 of an amplitude, never below kFloorDb.
double AmplitudeToDb(double amplitude);

// The amplitude of the sine at hz in samples [start, end) of x, from one
// Hann-windowed DFT bin; other tones and noise far from hz barely leak in.
double ToneAmplitude(const std::vector<float>& x, double sampleRate, double hz, size_t start,
                     size_t end);

// Measures every channel from skipSeconds on, so fades and filter settling at
// the start do not count.
std::vector<ChannelLevels> MeasureLevels(const AudioBuffer& audio,
                                         const std::vector<double>& toneHz, double skipSeconds);

// One line per channel: "ch 1  rms  -21.3  peak  -9.8  | 80 Hz  -20.0 ...",
// ending in "  non-finite N" when the channel holds N NaN or infinite samples.
std::string FormatLevels(const ChannelLevels& levels, int channel,
                         const std::vector<double>& toneHz);
