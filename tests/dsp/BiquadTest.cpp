/*
 * Tests the single biquad section: its direct-form tick, the design of each filter type, and its
 * special cases. The special cases are the cleared section, unknown types, the 0 dB Orfanidis
 * peak, the silent gain and the oversampled types. Designs are checked against closed-form
 * magnitudes using SectionResponse. Where two design paths must agree, such as the shared
 * low/high-pass pair, they are compared bit for bit with SameCoefficients. The Q-factor table is
 * checked for its knots, its monotonic rise and its row lookup by f / fs. The Orfanidis band
 * designs are then measured against that factor through bisected -3 dB edges.
 */
#include "dsp/Biquad.h"
#include "dsp/QFactorTable.h"

#include "dsp/BankCompare.h"
#include "dsp/FrequencyResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

constexpr double kFs = 48000.0;

// Designs into a fresh section, so the history and any fields the design does not write keep their
// initial values.
BiquadSection Designed(int type, double f, double gainDb, double q, double fs = kFs) {
  BiquadSection s;
  DesignBiquad(s, type, f, gainDb, q, fs);
  return s;
}

TEST(Biquad, ClearedSectionOutputsOnlyTheOffset) {
  BiquadSection s = Designed(kBiquadPeaking, 1000.0, 6.0, 1.0);
  TickBiquad(s, 0.3);
  // InitBiquadSection zeroes the coefficients and the type. With every coefficient zero, each tick
  // leaves only the 1e-24 added to the output, whatever the input, even 1e9.
  InitBiquadSection(s);
  EXPECT_EQ(s.a0, 0.0);
  EXPECT_EQ(s.b0, 0.0);
  EXPECT_EQ(s.rawA0, 0.0);
  EXPECT_EQ(s.filterType, 0);
  for (double x : {0.0, 1.0, -5.0, 1e9}) EXPECT_EQ(ProcessBiquadSection(s, x), 1e-24);
}

TEST(Biquad, UnknownTypeDesignsNothing) {
  // Types 0 to 21 are valid. Anything outside that range is stored in filterType but leaves the
  // coefficients as a fresh section has them.
  for (int type : {-1, 22, 100}) {
    BiquadSection s = Designed(type, 1000.0, 0.0, 0.7);
    EXPECT_EQ(s.filterType, type);
    for (double raw : {s.rawA0, s.rawA1, s.rawA2, s.rawB0, s.rawB1, s.rawB2}) EXPECT_EQ(raw, 0.0);
    EXPECT_EQ(s.a0, 1.0); // no normalisation took place
    for (double c : {s.a1, s.a2, s.b0, s.b1, s.b2}) EXPECT_EQ(c, 0.0);
    for (double x : {0.5, -2.0}) EXPECT_EQ(ProcessBiquadSection(s, x), 1e-24);
  }
}

// Direct form I: y = b0 (x + 1e-24) + b1 x1 + b2 x2 - a1 y1 - a2 y2 + 1e-24. The offset goes onto
// the stored input and onto the output. Here y = 0.35 + 0.025 + 0.025 + 0.12 + 0.12 = 0.64, plus
// the offsets.
TEST(Biquad, TickIsDirectFormOneWithOffsets) {
  BiquadSection s;
  s.b0 = 0.5, s.b1 = 0.25, s.b2 = -0.125, s.a1 = -0.3, s.a2 = 0.2;
  s.inPrev1 = 0.1, s.inPrev2 = -0.2, s.outPrev1 = 0.4, s.outPrev2 = -0.6;
  const double xo = 0.7 + 1e-24;
  const double expected = 0.5 * xo + 0.25 * 0.1 + -0.125 * -0.2 - -0.3 * 0.4 - 0.2 * -0.6 + 1e-24;
  EXPECT_EQ(TickBiquad(s, 0.7), expected);
  EXPECT_EQ(s.inPrev1, xo);
  EXPECT_EQ(s.inCurrent, xo);
  // Each history pair shifts by one: the old prev1 moves to prev2, and the new value becomes both
  // prev1 and current.
  EXPECT_EQ(s.inPrev2, 0.1);
  EXPECT_EQ(s.outPrev1, expected);
  EXPECT_EQ(s.outCurrent, expected);
  EXPECT_EQ(s.outPrev2, 0.4);
}

TEST(Biquad, NormalisedSetIsRawOverA0) {
  for (int type = 0; type <= 21; ++type) {
    // At these settings every valid type has a nonzero rawA0, so the division that normalises the
    // set is defined.
    const BiquadSection s = Designed(type, 1234.0, 3.0, 0.9);
    ASSERT_GT(std::fabs(s.rawA0), 0.0) << type;
    EXPECT_EQ(s.a0, 1.0) << type;
    EXPECT_EQ(s.a1, s.rawA1 / s.rawA0) << type;
    EXPECT_EQ(s.a2, s.rawA2 / s.rawA0) << type;
    EXPECT_EQ(s.b0, s.rawB0 / s.rawA0) << type;
    EXPECT_EQ(s.b1, s.rawB1 / s.rawA0) << type;
    EXPECT_EQ(s.b2, s.rawB2 / s.rawA0) << type;
  }
}

// Magnitude of each design at a probe frequency, against what the filter type
// promises there. Catches a wrong sign or term in any of the formulas.
struct ResponseCase {
  // The design parameters (type, f, gainDb, q), the probe frequency in Hz, and the magnitude
  // expected there in dB. An expectedDb of -INFINITY asks for a transmission zero instead of a
  // nearness check.
  int type;
  double f, gainDb, q;
  double probeHz;
  double expectedDb;
  double toleranceDb;
};

TEST(Biquad, EveryTypeHasItsResponse) {
  // About -3.01 dB, the level of a Butterworth or first-order design at its cutoff and of a shelf
  // halfway through.
  const double minus3 = ToDb(std::sqrt(0.5));
  const double zero = -INFINITY; // a transmission zero: at least 100 dB down
  // Second-order Butterworth through the bilinear transform, at 100 Hz and 10 kHz for 1 kHz.
  const auto warped = [](double f) {
    // The bilinear transform maps an analogue frequency through tan(pi f / fs). The ratio to the 1
    // kHz cutoff is the W in |LP|^2 = 1 / (1 + W^4) and |HP|^2 = W^4 / (1 + W^4).
    return std::tan(M_PI * f / kFs) / std::tan(M_PI * 1000 / kFs);
  };
  const double hp100 = ToDb(std::pow(warped(100), 2) / std::sqrt(1 + std::pow(warped(100), 4)));
  const double lp10k = ToDb(1 / std::sqrt(1 + std::pow(warped(10000), 4)));
  // Tolerances are wide only where the formula holds only approximately: shelves probed at 23 kHz,
  // close to the 24 kHz Nyquist frequency, the band-pass skirt at 20 Hz, and the matched designs
  // at their centre.
  const ResponseCase cases[] = {
      {kBiquadPeaking, 1000, 9.0, 1.0, 1000, 9.0, 1e-9},
      {kBiquadPeaking, 1000, 9.0, 1.0, 20, 0.0, 0.01},
      {kBiquadHighPass, 1000, 0, M_SQRT1_2, 1000, minus3, 1e-9},
      {kBiquadHighPass, 1000, 0, M_SQRT1_2, 24000, 0.0, 1e-9},
      {kBiquadHighPass, 1000, 0, M_SQRT1_2, 100, hp100, 1e-9},
      {kBiquadLowPass, 1000, 0, M_SQRT1_2, 1000, minus3, 1e-9},
      {kBiquadLowPass, 1000, 0, M_SQRT1_2, 0, 0.0, 1e-9},
      {kBiquadLowPass, 1000, 0, M_SQRT1_2, 10000, lp10k, 1e-9},
      {kBiquadHighShelf, 1000, 6.0, M_SQRT1_2, 23000, 6.0, 0.05},
      {kBiquadHighShelf, 1000, 6.0, M_SQRT1_2, 0, 0.0, 1e-9},
      {kBiquadHighShelf, 1000, 6.0, M_SQRT1_2, 1000, 3.0, 1e-9},
      {kBiquadLowShelf, 1000, -6.0, M_SQRT1_2, 0, -6.0, 1e-9},
      {kBiquadLowShelf, 1000, -6.0, M_SQRT1_2, 23000, 0.0, 0.05},
      {kBiquadBandPassSkirt, 1000, 0, 2.0, 1000, ToDb(2.0), 1e-9}, // peak gain Q
      {kBiquadBandPassPeak, 1000, 0, 2.0, 1000, 0.0, 1e-9},
      {kBiquadBandPassPeak, 1000, 0, 2.0, 20, -40.0, 2.0},
      {kBiquadNotch, 1000, 0, 1.0, 1000, zero, 0},
      {kBiquadNotch, 1000, 0, 1.0, 0, 0.0, 1e-9},
      {kBiquadAllPass, 1000, 0, 1.0, 300, 0.0, 1e-9},
      {kBiquadAllPass, 1000, 0, 1.0, 5000, 0.0, 1e-9},
      {kBiquadOrfanidisPeaking, 1000, 12.0, 1.0, 1000, 12.0, 1e-6},
      {kBiquadOrfanidisPeaking, 1000, 12.0, 1.0, 0, 0.0, 1e-6},
      {kBiquadOrfanidisBandPass, 1000, 0, 1.0, 1000, 0.0, 1e-6},
      {kBiquadOrfanidisBandPass, 1000, 0, 1.0, 0, zero, 0},
      {kBiquadOrfanidisBandStop, 1000, 0, 1.0, 1000, zero, 0},
      {kBiquadOrfanidisBandStop, 1000, 0, 1.0, 0, 0.0, 1e-6},
      {kBiquadFirstOrderHighPass, 1000, 0, 1.0, 1000, minus3, 1e-9},
      {kBiquadFirstOrderHighPass, 1000, 0, 1.0, 24000, 0.0, 1e-9},
      {kBiquadFirstOrderLowPass, 1000, 0, 1.0, 1000, minus3, 1e-9},
      {kBiquadFirstOrderLowPass, 1000, 0, 1.0, 0, 0.0, 1e-9},
      {kBiquadUnity, 1000, 0, 1.0, 5000, 0.0, 1e-12},
      {kBiquadMatchedPeaking, 1000, 9.0, 1.0, 1000, 9.0, 0.05},
      {kBiquadMatchedPeaking, 1000, 9.0, 1.0, 0, 0.0, 1e-6},
      {kBiquadMatchedHighPass, 1000, 0, M_SQRT1_2, 1000, minus3, 0.05},
      {kBiquadMatchedHighPass, 1000, 0, M_SQRT1_2, 0, zero, 0},
      {kBiquadMatchedLowPass, 1000, 0, M_SQRT1_2, 0, 0.0, 1e-9},
      {kBiquadMatchedLowPass, 1000, 0, M_SQRT1_2, 1000, minus3, 0.05},
      {kBiquadMatchedBandPass, 1000, 0, 1.0, 1000, 0.0, 0.05},
      {kBiquadMatchedBandPass, 1000, 0, 1.0, 0, zero, 0},
      {kBiquadGain, 1000, -6.0, 1.0, 5000, -6.0, 1e-12},
  };
  for (const ResponseCase& c : cases) {
    const BiquadSection s = Designed(c.type, c.f, c.gainDb, c.q);
    const double db = ToDb(std::abs(SectionResponse(s, c.probeHz, kFs)));
    // An infinite expectation cannot go through EXPECT_NEAR, so a zero only has to lie below -100
    // dB.
    if (std::isinf(c.expectedDb))
      EXPECT_LT(db, -100.0) << "type " << c.type << " at " << c.probeHz;
    else
      EXPECT_NEAR(db, c.expectedDb, c.toleranceDb) << "type " << c.type << " at " << c.probeHz;
  }
}

// The oversampled types take their coefficients from the same design at twice the rate. The
// low-pass is compared on b0, a1 and a2, and the first-order low-pass on b0 and a1.
TEST(Biquad, OversampledLowPassMatchesItsTwiceRateResponse) {
  // Type 12 at fs is the plain low-pass designed for 2 fs.
  const BiquadSection twelve = Designed(kBiquadLowPassOversampled, 3000.0, 0.0, 0.8);
  const BiquadSection plain = Designed(kBiquadLowPass, 3000.0, 0.0, 0.8, 2.0 * kFs);
  EXPECT_DOUBLE_EQ(twelve.b0, plain.b0);
  EXPECT_DOUBLE_EQ(twelve.a1, plain.a1);
  EXPECT_DOUBLE_EQ(twelve.a2, plain.a2);
  const BiquadSection fifteen = Designed(kBiquadFirstOrderLowPassOversampled, 3000.0, 0.0, 1.0);
  const BiquadSection first = Designed(kBiquadFirstOrderLowPass, 3000.0, 0.0, 1.0, 2.0 * kFs);
  EXPECT_DOUBLE_EQ(fifteen.b0, first.b0);
  EXPECT_DOUBLE_EQ(fifteen.a1, first.a1);
}

// Each reference section is ticked by hand. The zero-stuffed type ticks once with x and once with
// 0 and returns twice the first output. The held type ticks with x twice and returns the second
// output.
TEST(Biquad, OversampledTypesRunTwoStepsPerSample) {
  BiquadSection zeroStuffed = Designed(kBiquadLowPassOversampled, 3000.0, 0.0, 0.8);
  BiquadSection held = Designed(kBiquadFirstOrderLowPassOversampled, 3000.0, 0.0, 1.0);
  BiquadSection zeroStuffedRef = zeroStuffed;
  BiquadSection heldRef = held;
  for (double x : {1.0, -0.5, 0.25, 0.0, 0.75}) {
    const double first = TickBiquad(zeroStuffedRef, x);
    TickBiquad(zeroStuffedRef, 0.0);
    EXPECT_EQ(ProcessBiquadSection(zeroStuffed, x), 2.0 * first);
    // After the stuffed zero is ticked, the stored input is that zero plus the offset, 1e-24.
    EXPECT_EQ(zeroStuffed.inPrev1, 1e-24); // the stuffed zero carries the offset once
    EXPECT_EQ(zeroStuffed.outPrev1, zeroStuffedRef.outPrev1);

    TickBiquad(heldRef, x);
    EXPECT_EQ(ProcessBiquadSection(held, x), TickBiquad(heldRef, x));
  }
}

// Gains of 0 dB and -0.0005 dB give the same coefficients as 0.001 dB, and the 0 dB design stays
// finite.
TEST(Biquad, OrfanidisPeakingAtZeroGainUsesAThousandthOfADecibel) {
  const BiquadSection zero = Designed(kBiquadOrfanidisPeaking, 2000.0, 0.0, 1.0);
  const BiquadSection tiny = Designed(kBiquadOrfanidisPeaking, 2000.0, 0.001, 1.0);
  EXPECT_EQ(zero.b0, tiny.b0);
  EXPECT_EQ(zero.b1, tiny.b1);
  EXPECT_EQ(zero.a1, tiny.a1);
  EXPECT_TRUE(std::isfinite(zero.b0));
  const BiquadSection negative = Designed(kBiquadOrfanidisPeaking, 2000.0, -0.0005, 1.0);
  EXPECT_EQ(negative.b0, tiny.b0);
}

// At or below -144 dB, b0 is exactly 0, so the section passes only the offset; at -143.9 dB it is
// still positive.
TEST(Biquad, GainTypeSilencesAtOrBelowMinus144Db) {
  EXPECT_EQ(Designed(kBiquadGain, 1000, -144.0, 1.0).b0, 0.0);
  EXPECT_EQ(Designed(kBiquadGain, 1000, -200.0, 1.0).b0, 0.0);
  EXPECT_GT(Designed(kBiquadGain, 1000, -143.9, 1.0).b0, 0.0);
  EXPECT_EQ(Designed(kBiquadGain, 1000, 0.0, 1.0).b0, 1.0);
  BiquadSection silent = Designed(kBiquadGain, 1000, -150.0, 1.0);
  EXPECT_EQ(ProcessBiquadSection(silent, 0.9), 1e-24);
}

// DesignBiquad rewrites the coefficients and the type but not the six history values. A section
// can therefore be redesigned while it runs and carry on from its state.
TEST(Biquad, RedesignKeepsTheHistory) {
  BiquadSection s = Designed(kBiquadLowPass, 500.0, 0.0, 0.7);
  for (double x : {1.0, 0.3, -0.2}) ProcessBiquadSection(s, x);
  BiquadSection before = s;
  DesignBiquad(s, kBiquadHighPass, 4000.0, 0.0, 1.3, kFs);
  EXPECT_EQ(s.inPrev1, before.inPrev1);
  EXPECT_EQ(s.inPrev2, before.inPrev2);
  EXPECT_EQ(s.inCurrent, before.inCurrent);
  EXPECT_EQ(s.outPrev1, before.outPrev1);
  EXPECT_EQ(s.outPrev2, before.outPrev2);
  EXPECT_EQ(s.outCurrent, before.outCurrent);
  // The next output continues from the old state with the new coefficients.
  const double expected = s.b0 * (0.5 + 1e-24) + s.b1 * before.inPrev1 + s.b2 * before.inPrev2 -
                          s.a1 * before.outPrev1 - s.a2 * before.outPrev2 + 1e-24;
  EXPECT_EQ(ProcessBiquadSection(s, 0.5), expected);
}

TEST(Biquad, PassFilterPairIsBitIdenticalToSingleDesigns) {
  // alpha = sin(w) / (2 q), so this q gives alpha = -1 and a zero a0. Together with the NaN q and
  // the 30 kHz cutoff above the 24 kHz Nyquist frequency, it checks that the shared pair
  // reproduces even degenerate results bit for bit.
  const double zeroDenominatorQ = -std::sin(2.0 * M_PI * 1000.0 / kFs) / 2.0; // a0 = 1 + alpha = 0
  const struct {
    double f, q, fs;
  } cases[] = {{200, M_SQRT1_2, kFs}, {8000, 0.5411961001461969, 44100}, {21999, 1.3, 96000},
               {10, 5.0, 192000},     {1000, zeroDenominatorQ, kFs},     {1000, NAN, kFs},
               {30000, 0.7, 48000}};
  for (const auto& c : cases) {
    const BiquadAngle angle = MakeBiquadAngle(c.f, c.fs);
    BiquadCoefficients lowPass, highPass;
    // One angle computed by MakeBiquadAngle feeds both outputs. Each output, once stored, must
    // equal a separate DesignBiquad of that type.
    DesignPassFilterPair(angle, c.q, lowPass, highPass);
    for (auto [pair, type] :
         {std::pair{lowPass, kBiquadLowPass}, std::pair{highPass, kBiquadHighPass}}) {
      BiquadSection fromPair, single;
      StoreBiquadCoefficients(fromPair, pair);
      DesignBiquad(single, type, c.f, 0.0, c.q, c.fs);
      EXPECT_TRUE(SameCoefficients(fromPair, single)) << c.f << " " << c.q << " type " << type;
    }
  }
}

TEST(QFactorTable, PassesThroughTheGivenRowsAndNeverFalls) {
  const struct {
    int row;
    double factor;
  } knots[] = {{0, 0.951},     {90, 0.951},   {490, 0.951},  {990, 0.953},
               {1990, 0.959},  {4400, 0.979}, {9990, 1.056}, {11015, 1.077},
               {15000, 1.191}, {20000, 1.54}, {22040, 1.886}};
  // The table passes exactly through these rows, never falls from one row to the next, and holds
  // each factor to three decimals.
  for (const auto& k : knots) EXPECT_EQ(QFactorTableRow(k.row).factor, k.factor) << k.row;
  for (int row = 1; row < kQFactorRowCount; ++row) {
    const double f = QFactorTableRow(row).factor;
    ASSERT_GE(f, QFactorTableRow(row - 1).factor) << row;
    ASSERT_EQ(f, std::round(f * 1000.0) / 1000.0) << row; // three decimals
  }
  EXPECT_EQ(QFactorTableRow(0).reference, 0.000227);
  EXPECT_EQ(QFactorTableRow(22040).reference, 0.5);
  EXPECT_EQ(QFactorTableRow(1000).reference, 0.022902);
}

TEST(QFactorTable, RowFollowsTheFrequencyRatio) {
  EXPECT_EQ(QFactorRowIndex(5.0, 44100.0), 0);
  EXPECT_EQ(QFactorRowIndex(10.5, 44100.0), 0);
  EXPECT_EQ(QFactorRowIndex(22050.0, 44100.0), 22040);
  EXPECT_EQ(QFactorRowIndex(30000.0, 44100.0), 22040);
  EXPECT_EQ(QFactorRowIndex(1000.0, 44100.0), 990);
  // At 88.2 kHz, 20 kHz sits where 10 kHz does at 44.1 kHz.
  EXPECT_EQ(QFactorRowIndex(20000.0, 88200.0), 9990);
  EXPECT_EQ(LookUpQFactor(20000.0, 88200.0), 1.056);
  EXPECT_EQ(QFactorRowIndex(1e12, 44100.0), 22040);
  EXPECT_EQ(QFactorRowIndex(std::nan(""), 44100.0), 0);
}

// The frequency (radians per sample) between lo and hi where the section's
// power response crosses one half (-3 dB), found by bisection.
double HalfPowerEdge(const BiquadSection& s, double lo, double hi) {
  // The section is evaluated with fs = 2 pi, so the frequency argument is already in radians per
  // sample.
  const auto excess = [&](double w) { return std::norm(SectionResponse(s, w, 2.0 * M_PI)) - 0.5; };
  // Bisection keeps whichever end lies on the same side of half power as lo started. It needs
  // exactly one crossing in [lo, hi]; 100 halvings shrink the interval far below double precision.
  const bool loAbove = excess(lo) > 0.0;
  for (int i = 0; i < 100; ++i) {
    const double mid = 0.5 * (lo + hi);
    ((excess(mid) > 0.0) == loAbove ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

TEST(QFactorTable, OrfanidisDesignsUseTheFactor) {
  // Same ratio, same design: the factor follows f / fs, not Hz.
  const BiquadSection a = Designed(kBiquadOrfanidisBandPass, 10000.0, 0.0, 1.0, 44100.0);
  const BiquadSection b = Designed(kBiquadOrfanidisBandPass, 20000.0, 0.0, 1.0, 88200.0);
  EXPECT_DOUBLE_EQ(a.b0, b.b0);
  EXPECT_DOUBLE_EQ(a.a1, b.a1);

  // The band between the -3 dB points is 2 atan(sin(w/2) / (Q factor)) wide,
  // with the factor of the table row the frequency falls on.
  const struct {
    double f, fs, q;
    double factor; // of the row: 11015 gives 1.077, rows up to 490 give 0.951
  } cases[] = {
      {11025.0, 44100.0, 1.0, 1.077}, {22050.0, 88200.0, 1.0, 1.077},
      {11025.0, 44100.0, 2.5, 1.077}, {441.0, 44100.0, 1.0, 0.951},
      {200.0, 48000.0, 4.0, 0.951},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.f << " Hz at " << c.fs << " Hz, Q " << c.q);
    const double w = 2.0 * M_PI * c.f / c.fs;
    // The bandwidth is 2 atan(sin(w/2) / (q factor)). For 11025 Hz at 44.1 kHz with q 1: w = pi/2,
    // sin(pi/4) = 0.7071, and 0.7071 / 1.077 gives atan 0.581, so the band is 1.162 rad wide.
    const double expected = 2.0 * std::atan(std::sin(w / 2.0) / (c.q * c.factor));
    const BiquadSection pass = Designed(kBiquadOrfanidisBandPass, c.f, 0.0, c.q, c.fs);
    // The upper edge lies between the centre and pi and the lower edge between almost 0 and the
    // centre. Their difference is the measured band, the same for the pass and the stop design.
    EXPECT_NEAR(HalfPowerEdge(pass, w, M_PI) - HalfPowerEdge(pass, 1e-9, w), expected, 1e-9);
    const BiquadSection stop = Designed(kBiquadOrfanidisBandStop, c.f, 0.0, c.q, c.fs);
    EXPECT_NEAR(HalfPowerEdge(stop, w, M_PI) - HalfPowerEdge(stop, 1e-9, w), expected, 1e-9);
  }
}

} // namespace
