/*
 * Bit-exact equality checks for the filter tests. SameBits compares two doubles by their bit
 * patterns, and the section and bank checks are built on it. Coefficients and history are compared
 * separately, so a test can require one to match while the other is allowed to differ.
 */
#pragma once

#include "dsp/CrossoverBank.h"

#include <bit>
#include <cstdint>

// Exact comparisons of sections and banks for the filter tests.

inline bool SameBits(double a, double b) {
  // Comparing bit patterns instead of using == makes a NaN equal to a NaN with the same bits and
  // tells 0.0 from -0.0. A match therefore means the two values are identical, not merely equal.
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// Checks the raw set, the normalised set and the type; the six history fields are left to
// SameHistory.
inline bool SameCoefficients(const BiquadSection& a, const BiquadSection& b) {
  return SameBits(a.rawA0, b.rawA0) && SameBits(a.rawA1, b.rawA1) && SameBits(a.rawA2, b.rawA2) &&
         SameBits(a.rawB0, b.rawB0) && SameBits(a.rawB1, b.rawB1) && SameBits(a.rawB2, b.rawB2) &&
         SameBits(a.a0, b.a0) && SameBits(a.a1, b.a1) && SameBits(a.a2, b.a2) &&
         SameBits(a.b0, b.b0) && SameBits(a.b1, b.b1) && SameBits(a.b2, b.b2) &&
         a.filterType == b.filterType;
}

inline bool SameHistory(const BiquadSection& a, const BiquadSection& b) {
  return SameBits(a.inPrev1, b.inPrev1) && SameBits(a.inPrev2, b.inPrev2) &&
         SameBits(a.inCurrent, b.inCurrent) && SameBits(a.outPrev1, b.outPrev1) &&
         SameBits(a.outPrev2, b.outPrev2) && SameBits(a.outCurrent, b.outCurrent);
}

inline bool SameBankCoefficients(const CrossoverBank& a, const CrossoverBank& b) {
  for (int c = 0; c < CrossoverBank::kCascades; ++c)
    for (int s = 0; s < BiquadCascade::kSections; ++s)
      if (!SameCoefficients(a.cascades[c].sections[s], b.cascades[c].sections[s])) return false;
  return true;
}

inline bool SameBankHistories(const CrossoverBank& a, const CrossoverBank& b) {
  for (int c = 0; c < CrossoverBank::kCascades; ++c)
    for (int s = 0; s < BiquadCascade::kSections; ++s)
      if (!SameHistory(a.cascades[c].sections[s], b.cascades[c].sections[s])) return false;
  return true;
}

// A bank holding only the design of DesignCrossoverBank for these values.
inline bool DesignedAs(const CrossoverBank& bank, const double (&hz)[4], int order, double fs) {
  // The expected bank is designed from scratch. A bank matches only if every coefficient was
  // rewritten to this design, whatever it held before.
  CrossoverBank expected;
  DesignCrossoverBank(expected, hz[0], hz[1], hz[2], hz[3], order, fs);
  return SameBankCoefficients(bank, expected);
}
