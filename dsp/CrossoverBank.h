#pragma once

#include "dsp/Biquad.h"

#include <cmath>
#include <cstdint>

// Sixteen sections in series; the pairs (2j, 2j+1) share one Q.
struct BiquadCascade {
  static constexpr int kSections = 16;
  BiquadSection sections[kSections];
};

// Five-band Linkwitz-Riley split of one channel at four crossover frequencies
// f1 < f2 < f3 < f4. Every band passes the response of all four crossovers, so
// the bands sum to an all-pass of the input. The 18 cascades form nine
// (high-pass, low-pass) pairs: C0/C1 at f1, C2/C3 at f2, C4/C5 at f3, C6/C7 at
// f4, and the all-pass pairs C8/C9 at f2, C10/C11 at f3, C12/C13 at f1,
// C14/C15 and C16/C17 at f4.
struct CrossoverBank {
  static constexpr int kCascades = 18;
  static constexpr int kBands = 5;
  BiquadCascade cascades[kCascades];
  // Section pairs run beyond the first: 0 = 24 dB/oct (LR4), 1 = 48 dB/oct (LR8).
  int32_t filterOrder = 0;
  double bandOut[kBands] = {0.0, 0.0, 0.0, 0.0, 0.0}; // LF to HF of the last split
};

// Crossovers are designed from at most this fraction of the sample rate (98%
// of the Nyquist frequency). At and above the Nyquist frequency a section's
// poles reach or leave the unit circle and the filters blow up. Up to this
// limit the section with the highest Q (1.3066, at 48 dB/Oct) keeps its poles
// within a radius of 0.977 and the high-pass gain term (1 + cos w) / 2 stays
// above 9e-4, so the bands still sum to an all-pass as exactly as anywhere
// else in the range; beyond it that accuracy falls away fast (1e-3 off at
// 0.4999). The limit never acts on the 22 kHz range at 48 kHz and above.
inline constexpr double kCrossoverMaxFractionOfRate = 0.49;

// The frequency a crossover is designed from: the setting, kept below the
// Nyquist frequency of the rate. As std::fmin (a value that is not a number
// gives way to the other), written out so that it needs no library call.
inline double CrossoverDesignHz(double frequencyHz, double sampleRate) {
  const double limit = kCrossoverMaxFractionOfRate * sampleRate;
  return limit < frequencyHz || frequencyHz != frequencyHz ? limit : frequencyHz;
}

void ResetBiquadCascade(BiquadCascade& cascade);

// Clears every section; filterOrder and bandOut stay.
void ResetCrossoverBank(CrossoverBank& bank);

// When any section history or band output is not finite, clears every
// history and band output (the coefficients stay): a recursion never recovers
// from such a value by itself. Returns whether it cleared.
bool ClearNonFiniteHistory(CrossoverBank& bank);

// Section pairs a cascade runs for a filter order: order + 1, at least 1 and
// at most 8.
int ActiveSectionPairs(int32_t order);

// Runs x through the 2 (order + 1) active sections (2 for a negative order, all
// 16 above 7).
double RunCascade(BiquadCascade& cascade, double x, int32_t order);

// The Q of section pair j of a cascade designed for this order: the Butterworth
// pole-pair Q of order 2 (order + 1) for the active pairs, sqrt(2)/2 elsewhere.
double ButterworthPairQ(int pair, int32_t order);

// Designs all 16 sections (inactive ones too) as the given type at f (kept
// below the Nyquist frequency by CrossoverDesignHz).
void DesignButterworthCascade(BiquadCascade& cascade, int32_t type, double frequencyHz,
                              int32_t order, double sampleRate);

// Designs all 18 cascades, one cascade at a time; histories stay untouched.
void DesignCrossoverBank(CrossoverBank& bank, double f1, double f2, double f3, double f4,
                         int32_t order, double sampleRate);

// The same design for two banks at once, with every sine, cosine and Q that
// sections share computed once. Bit-identical to DesignCrossoverBank on each
// bank; this is what keeps a per-sample redesign during a glide affordable.
void DesignCrossoverBankPair(CrossoverBank& left, CrossoverBank& right, const double (&hz)[4],
                             int32_t order, double sampleRate);

// What a pair of banks holds from its last design, so that the next one can
// leave the cascades of unmoved frequencies alone (their design would come out
// bit for bit the same). Only valid while nothing else designs the banks.
struct CrossoverDesignRecord {
  bool valid = false;
  double hz[4] = {0.0, 0.0, 0.0, 0.0}; // as designed, after CrossoverDesignHz
  int32_t order = 0;
  double sampleRate = 0.0;
  double pairQ[BiquadCascade::kSections / 2] = {}; // ButterworthPairQ for the order
};

// Brings the record to a design at these settings and returns the frequency
// slots (bit k for f(k+1)) whose cascades that design changes: all four when
// the record is not valid or the order or rate differ, otherwise those whose
// design frequency (after CrossoverDesignHz) moved. The record then holds the
// design frequencies and the pair Qs for the order.
// Inline: a glide asks it every sample.
inline uint32_t PlanCrossoverDesign(CrossoverDesignRecord& record, const double (&hz)[4],
                                    int32_t order, double sampleRate) {
  const bool everything =
      !record.valid || record.order != order || !(record.sampleRate == sampleRate);
  if (everything) {
    for (int j = 0; j < BiquadCascade::kSections / 2; ++j)
      record.pairQ[j] = ButterworthPairQ(j, order);
    record.valid = true;
    record.order = order;
    record.sampleRate = sampleRate;
  }
  uint32_t slots = everything ? 0xFu : 0u;
#pragma GCC unroll 4
  for (int slot = 0; slot < 4; ++slot) {
    const double f = CrossoverDesignHz(hz[slot], sampleRate);
    slots |= static_cast<uint32_t>(!(record.hz[slot] == f)) << slot;
    record.hz[slot] = f;
  }
  return slots;
}

// DesignCrossoverBankPair for the slots PlanCrossoverDesign names; updates the record.
void UpdateCrossoverBankPair(CrossoverBank& left, CrossoverBank& right,
                             CrossoverDesignRecord& record, const double (&hz)[4], int32_t order,
                             double sampleRate);

// The frequency slot (0 = f1 ... 3 = f4) at which cascade c is designed.
inline constexpr int kCascadeSlot[CrossoverBank::kCascades] = {0, 0, 1, 1, 2, 2, 3, 3, 1,
                                                               1, 2, 2, 0, 0, 3, 3, 3, 3};

// Low-pass plus high-pass cascade of pair k on the same input (low-pass first).
double AllpassPair(CrossoverBank& bank, int pair, double x, int32_t order);

// One sample into bandOut: the five-band split.
void SplitBands(CrossoverBank& bank, double x, int32_t order);

#ifdef VANTO_BUILD_AAX
// The AAX build also carries the two-, three- and four-band forms; any other
// count than 2 to 5 leaves bandOut at 0 and runs nothing.
void SplitBands(CrossoverBank& bank, double x, int32_t order, int32_t count);
#endif
