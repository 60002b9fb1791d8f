#pragma once

#include <cmath>
#include <cstdint>

// One second-order recursive filter section in double precision: its history,
// its designed coefficients and the filter type of its last design. A plain
// value record; sections live inside the crossover cascades. Each starts on a
// 16-byte boundary, so that the two-double moves with which the compiler
// copies the coefficients never straddle a cache line: a design of both banks
// rewrites thousands of them, and that is bound by the stores.
struct alignas(16) BiquadSection {
  double inPrev1 = 0.0;   // x[n-1], offset included
  double inPrev2 = 0.0;   // x[n-2]
  double inCurrent = 0.0; // x[n], offset included
  double outPrev1 = 0.0;  // y[n-1]
  double outPrev2 = 0.0;  // y[n-2]
  double outCurrent = 0.0;
  // As the design formula gives them, before normalisation.
  double rawA0 = 0.0, rawA1 = 0.0, rawA2 = 0.0, rawB0 = 0.0, rawB1 = 0.0, rawB2 = 0.0;
  // Normalised by rawA0; these are what the tick uses.
  double a0 = 0.0, a1 = 0.0, a2 = 0.0, b0 = 0.0, b1 = 0.0, b2 = 0.0;
  int32_t filterType = 0;
};

// Filter types of DesignBiquad.
enum BiquadType : int32_t {
  kBiquadPeaking = 0,
  kBiquadHighPass = 1,
  kBiquadLowPass = 2,
  kBiquadHighShelf = 3,
  kBiquadLowShelf = 4,
  kBiquadBandPassSkirt = 5,
  kBiquadBandPassPeak = 6,
  kBiquadNotch = 7,
  kBiquadAllPass = 8,
  kBiquadOrfanidisPeaking = 9,
  kBiquadOrfanidisBandPass = 10,
  kBiquadOrfanidisBandStop = 11,
  kBiquadLowPassOversampled = 12,
  kBiquadFirstOrderHighPass = 13,
  kBiquadFirstOrderLowPass = 14,
  kBiquadFirstOrderLowPassOversampled = 15,
  kBiquadUnity = 16,
  kBiquadMatchedPeaking = 17,
  kBiquadMatchedHighPass = 18,
  kBiquadMatchedLowPass = 19,
  kBiquadMatchedBandPass = 20,
  kBiquadGain = 21
};

// Added to every stored input and every output so that a decaying signal
// never reaches denormal numbers.
inline constexpr double kAntiDenormal = 1e-24;

// Clears history, all coefficients (the normalised a0 too) and the type.
void InitBiquadSection(BiquadSection& section);

// One direct-form-I step; returns y[n].
inline double TickBiquad(BiquadSection& s, double x) {
  const double xo = x + kAntiDenormal;
  const double y = s.b0 * xo + s.b1 * s.inPrev1 + s.b2 * s.inPrev2 - s.a1 * s.outPrev1 -
                   s.a2 * s.outPrev2 + kAntiDenormal;
  s.inPrev2 = s.inPrev1;
  s.inPrev1 = xo;
  s.inCurrent = xo;
  s.outPrev2 = s.outPrev1;
  s.outPrev1 = y;
  s.outCurrent = y;
  return y;
}

// The two-steps-per-sample forms of ProcessBiquadSection (types 12 and 15).
double ProcessOversampledSection(BiquadSection& s, double x);

// One sample through the section as its type asks: the two oversampled types
// run two steps per sample, every other type one. Small enough to inline into
// the cascades; the rare oversampled types take the out-of-line path.
inline double ProcessBiquadSection(BiquadSection& s, double x) {
  if (s.filterType == kBiquadLowPassOversampled ||
      s.filterType == kBiquadFirstOrderLowPassOversampled) [[unlikely]]
    return ProcessOversampledSection(s, x);
  return TickBiquad(s, x);
}

// Angle terms of a design frequency; the same for every section designed at
// that frequency and rate, so a bank design computes them once.
struct BiquadAngle {
  double w = 0.0; // 2 pi f / fs
  double sn = 0.0;
  double cs = 0.0;
};

// Inline, so that a glide's run of them is a run of library calls.
inline BiquadAngle MakeBiquadAngle(double frequencyHz, double sampleRate) {
  BiquadAngle g;
  g.w = 6.283185307179586 * frequencyHz / sampleRate; // 2 pi
  g.sn = std::sin(g.w);
  g.cs = std::cos(g.w);
  return g;
}

// The coefficient part of a section, as a design produces it.
struct BiquadCoefficients {
  double rawA0 = 0.0, rawA1 = 0.0, rawA2 = 0.0, rawB0 = 0.0, rawB1 = 0.0, rawB2 = 0.0;
  double a0 = 1.0, a1 = 0.0, a2 = 0.0, b0 = 0.0, b1 = 0.0, b2 = 0.0;
  int32_t filterType = 0;
};

// The design of DesignBiquad from precomputed angle terms.
BiquadCoefficients DesignBiquadCoefficients(int32_t type, const BiquadAngle& angle,
                                            double frequencyHz, double gainDb, double q,
                                            double sampleRate);

// The low-pass (type 2) and high-pass (type 1) of one angle and Q together,
// bit for bit as DesignBiquadCoefficients gives them; the terms the two share
// (denominator, its normalisation) are computed once.
void DesignPassFilterPair(const BiquadAngle& angle, double q, BiquadCoefficients& lowPass,
                          BiquadCoefficients& highPass);

// The raw terms the low-pass and high-pass of one angle and Q share or differ
// in (b2 equals b0 in both). A template on the number type so that the lane
// split computes the terms of several designs at once with the same
// operations; `Instance` keeps the copies compiled for different instruction
// sets apart.
template <class T> struct PassFilterTerms { T a0, a1, a2, lowB0, lowB1, highB0, highB1; };

template <class T, class Instance = void>
inline PassFilterTerms<T> PassFilterRawTerms(T sn, T cs, T q) {
  const T alpha = sn / (2.0 * q);
  return {1.0 + alpha, -2.0 * cs,        1.0 - alpha, (1.0 - cs) / 2.0,
          1.0 - cs,    (1.0 + cs) / 2.0, -(1.0 + cs)};
}

// Writes a design into a section, leaving its history alone.
inline void StoreBiquadCoefficients(BiquadSection& s, const BiquadCoefficients& c) {
  s.rawA0 = c.rawA0;
  s.rawA1 = c.rawA1;
  s.rawA2 = c.rawA2;
  s.rawB0 = c.rawB0;
  s.rawB1 = c.rawB1;
  s.rawB2 = c.rawB2;
  s.a0 = c.a0;
  s.a1 = c.a1;
  s.a2 = c.a2;
  s.b0 = c.b0;
  s.b1 = c.b1;
  s.b2 = c.b2;
  s.filterType = c.filterType;
}

// Designs one of the 22 filter types into the section. The history stays, so a
// running section can be redesigned without a click from cleared state. A type
// outside 0 to 21 leaves every coefficient zero except the normalised a0.
void DesignBiquad(BiquadSection& section, int32_t type, double frequencyHz, double gainDb, double q,
                  double sampleRate);
