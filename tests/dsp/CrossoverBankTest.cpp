/*
 * Tests the five-band crossover bank: its design, its per-sample split, and the paths that design
 * two banks together. Impulse responses from SplitBands are transformed and compared with
 * Linkwitz-Riley magnitudes computed through the bilinear transform. The sum of the bands must be
 * an all-pass, and each band must have its expected slope. Other tests check design rules: the
 * Butterworth Qs per order, the cap below the Nyquist frequency, the stability of every section,
 * and which cascades are designed at which crossover. The remaining tests check state handling:
 * redesign keeps history, reset clears sections, non-finite history is cleared as a whole, and the
 * pair paths reproduce the single-bank design and split bit for bit.
 */
#include "dsp/CrossoverBank.h"

#include "bench/baseline/BaselineMonitor.h"
#include "dsp/BankCompare.h"
#include "dsp/FrequencyResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kFs = 48000.0;

struct Crossovers {
  double f[4];
};

// The bank is reset before the design, so all history starts cleared and the impulse responses
// start from rest.
std::unique_ptr<CrossoverBank> MakeBank(const Crossovers& x, int order, double fs = kFs) {
  auto bank = std::make_unique<CrossoverBank>();
  ResetCrossoverBank(*bank);
  DesignCrossoverBank(*bank, x.f[0], x.f[1], x.f[2], x.f[3], order, fs);
  return bank;
}

// Impulse responses of the five bands.
std::vector<std::vector<double>> BandImpulseResponses(CrossoverBank& bank, int order,
                                                      size_t length) {
  std::vector<std::vector<double>> bands(CrossoverBank::kBands, std::vector<double>(length));
  for (size_t n = 0; n < length; ++n) {
    // A unit impulse at n = 0 followed by zeros. The five band outputs from bandOut at each step
    // form the five impulse responses.
    SplitBands(bank, n == 0 ? 1.0 : 0.0, order);
    for (int k = 0; k < CrossoverBank::kBands; ++k) bands[k][n] = bank.bandOut[k];
  }
  return bands;
}

// Linkwitz-Riley magnitudes of order 4 (order + 1) through the bilinear transform:
// |LP| = 1 / (1 + W^(4n)), |HP| = W^(4n) / (1 + W^(4n)), W the warped frequency ratio.
double Warped(double f, double fc) {
  // W = tan(pi f / fs) / tan(pi fc / fs). At f = fc, W = 1, so LrLow and LrHigh are both 0.5 (-6
  // dB). Order 0 uses W^4 and order 1 uses W^8.
  return std::tan(M_PI * f / kFs) / std::tan(M_PI * fc / kFs);
}
double LrLow(double f, double fc, int order) {
  return 1.0 / (1.0 + std::pow(Warped(f, fc), 4 * (order + 1)));
}
double LrHigh(double f, double fc, int order) {
  // The low and high magnitudes sum to 1, as Linkwitz-Riley halves do.
  return 1.0 - LrLow(f, fc, order);
}

// Each band is the product of its low- and high-pass magnitudes. Band 0 is below f1 and f2, band 1
// is between f1 and f2, and bands 2 to 4 split the part above f2 at f3 and f4. No other factor of
// the band's response enters this magnitude.
double ExpectedBand(int band, double f, const Crossovers& x, int order) {
  const double* c = x.f;
  switch (band) {
  case 0:
    return LrLow(f, c[0], order) * LrLow(f, c[1], order);
  case 1:
    return LrHigh(f, c[0], order) * LrLow(f, c[1], order);
  case 2:
    return LrHigh(f, c[1], order) * LrLow(f, c[2], order);
  case 3:
    return LrHigh(f, c[1], order) * LrHigh(f, c[2], order) * LrLow(f, c[3], order);
  default:
    return LrHigh(f, c[1], order) * LrHigh(f, c[2], order) * LrHigh(f, c[3], order);
  }
}

TEST(CrossoverBank, BandsSumToAnAllPassForBothSlopes) {
  const struct {
    Crossovers x;
    // Crossovers at 10 Hz ring for tens of thousands of samples. The impulse response must have
    // died out before it is transformed, or the spectrum shows the cut-off tail.
    size_t length; // long enough for the lowest crossover to ring out
    double fs = kFs;
  } cases[] = {
      {{200, 700, 2500, 8000}, 1 << 14},
      {{10, 11, 12, 22000}, 1 << 17},
      {{1000, 1001, 1002, 1003}, 1 << 15},
      {{40, 300, 5000, 20000}, 1 << 15},
      // Crossovers above the Nyquist frequency, designed below it.
      {{200, 700, 2500, 8000}, 1 << 14, 11025},
      {{200, 700, 21999, 22000}, 1 << 14, 44100},
      {{3000, 5000, 21999, 22000}, 1 << 13, 8000},
  };
  for (const auto& c : cases) {
    for (int order : {0, 1}) {
      auto bank = MakeBank(c.x, order, c.fs);
      const auto bands = BandImpulseResponses(*bank, order, c.length);
      std::vector<double> sum(c.length, 0.0);
      for (const auto& band : bands)
        for (size_t n = 0; n < c.length; ++n) sum[n] += band[n];
      const std::vector<double> mag = MagnitudeSpectrum(sum);
      double worst = 0.0;
      // The negated <= is also true when m is NaN, so a NaN bin makes the worst deviation NaN, and
      // EXPECT_LT then fails.
      for (double m : mag) // a NaN counts as the worst
        if (!(std::fabs(m - 1.0) <= worst)) worst = std::fabs(m - 1.0);
      EXPECT_LT(worst, 1e-9) << "order " << order << " f1 " << c.x.f[0] << " fs " << c.fs;
      // ...and it is not simply the input: the all-pass turns the phase.
      EXPECT_GT(std::fabs(sum[0] - 1.0), 1e-3);
    }
  }
}

TEST(CrossoverBank, EachBandHasLinkwitzRileySlopes) {
  const Crossovers x{{200, 700, 2500, 8000}};
  const double probes[] = {20,   50,   100,  200,  300,  500,   700,   1000,
                           1700, 2500, 4000, 6000, 8000, 11000, 16000, 22000};
  for (int order : {0, 1}) {
    auto bank = MakeBank(x, order);
    const auto bands = BandImpulseResponses(*bank, order, 1 << 14);
    for (int band = 0; band < CrossoverBank::kBands; ++band) {
      for (double f : probes) {
        const double expected = ExpectedBand(band, f, x, order);
        const double measured = std::abs(Dtft(bands[band], f, kFs));
        EXPECT_NEAR(measured, expected, 1e-9 + 1e-7 * expected)
            << "order " << order << " band " << band << " at " << f;
      }
    }
    // Far below f4, with the other crossovers far away, the top band rises by
    // 24 or 48 dB per octave.
    auto lone = MakeBank({{20, 40, 80, 4000}}, order);
    const auto loneBands = BandImpulseResponses(*lone, order, 1 << 14);
    const double perOctave =
        ToDb(std::abs(Dtft(loneBands[4], 500, kFs))) - ToDb(std::abs(Dtft(loneBands[4], 250, kFs)));
    // A slope of 24 dB per octave for order 0 and 48 dB per octave for order 1, measured between
    // 250 and 500 Hz on the top band of a bank whose f4 lies at 4 kHz.
    EXPECT_NEAR(perOctave, 24.0 * (order + 1), 0.3) << order;
  }
}

TEST(CrossoverBank, CrossoverPointIsSixDecibelsDown) {
  for (int order : {0, 1}) {
    for (double fc : {100.0, 1000.0, 15000.0}) {
      // With all four crossovers at fc, cascade 0 (high-pass) and cascade 1 (low-pass) both sit at
      // fc. Each must be 0.5 there, about -6.02 dB.
      auto bank = MakeBank({{fc, fc, fc, fc}}, order);
      std::vector<double> low(4096), high(4096);
      for (size_t n = 0; n < low.size(); ++n) {
        const double x = n == 0 ? 1.0 : 0.0;
        low[n] = RunCascade(bank->cascades[1], x, order);
        high[n] = RunCascade(bank->cascades[0], x, order);
      }
      EXPECT_NEAR(ToDb(std::abs(Dtft(low, fc, kFs))), ToDb(0.5), 1e-6);
      EXPECT_NEAR(ToDb(std::abs(Dtft(high, fc, kFs))), ToDb(0.5), 1e-6);
    }
  }
}

// A crossover is designed from its setting, or from 49% of the rate when the
// setting lies above that (the Nyquist frequency less 2%), on every design path.
TEST(CrossoverBank, CrossoversAreDesignedBelowTheNyquistFrequency) {
  // 49% of the rate: 44100 * 0.49 = 21609, 11025 * 0.49 = 5402.25 and 8000 * 0.49 = 3920. Settings
  // at or below the cap (22000 at 48 kHz, 21600 at 44.1 kHz, 10 Hz at 8 kHz) stay as they are.
  const struct {
    double fs, setting, designed;
  } cases[] = {
      {48000, 22000, 22000}, {44100, 21600, 21600}, {44100, 22000, 21609},  {11025, 8000, 5402.25},
      {8000, 22000, 3920},   {8000, 10, 10},        {384000, 22000, 22000},
  };
  for (const auto& c : cases) {
    for (int order : {0, 1}) {
      SCOPED_TRACE(std::to_string(c.setting) + " Hz at " + std::to_string(c.fs) + ", order " +
                   std::to_string(order));
      auto plain = std::make_unique<CrossoverBank>();
      DesignCrossoverBank(*plain, c.setting, c.setting, c.setting, c.setting, order, c.fs);
      auto left = std::make_unique<CrossoverBank>();
      auto right = std::make_unique<CrossoverBank>();
      CrossoverDesignRecord record;
      const double hz[4] = {c.setting, c.setting, c.setting, c.setting};
      // Plain design, pair update and both banks of the pair must all apply the cap. Otherwise one
      // path could design above the Nyquist frequency.
      UpdateCrossoverBankPair(*left, *right, record, hz, order, c.fs);
      for (int k = 0; k < CrossoverBank::kCascades; ++k)
        for (int s = 0; s < BiquadCascade::kSections; ++s) {
          BiquadSection expected;
          // Odd cascades are low-passes and even cascades high-passes. Sections 2p and 2p+1 share
          // Butterworth pair p, so each Q appears twice, giving the Linkwitz-Riley square.
          DesignBiquad(expected, k % 2 ? kBiquadLowPass : kBiquadHighPass, c.designed, 0.0,
                       ButterworthPairQ(s / 2, order), c.fs);
          for (const CrossoverBank* bank : {plain.get(), left.get(), right.get()}) {
            const BiquadSection& got = bank->cascades[k].sections[s];
            ASSERT_NEAR(got.a1, expected.a1, 1e-12) << k << " " << s;
            ASSERT_NEAR(got.a2, expected.a2, 1e-12) << k << " " << s;
            ASSERT_NEAR(got.b0, expected.b0, 1e-12 * std::fabs(expected.b0)) << k << " " << s;
          }
        }
    }
  }
}

// At any host rate and any setting in the range, every section of a bank has
// both poles inside the unit circle.
TEST(CrossoverBank, EverySectionIsStableAtEveryRate) {
  const Crossovers settings[] = {{{200, 700, 2500, 8000}},
                                 {{10, 11, 12, 13}},
                                 {{21997, 21998, 21999, 22000}},
                                 {{10, 700, 11025, 22000}}};
  for (double fs : {8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 44100.0, 48000.0, 96000.0, 192000.0,
                    384000.0}) {
    for (const Crossovers& x : settings) {
      for (int order : {0, 1}) {
        auto bank = MakeBank(x, order, fs);
        for (const BiquadCascade& c : bank->cascades)
          for (const BiquadSection& s : c.sections) {
            // z^2 + a1 z + a2 has both roots inside the unit circle.
            ASSERT_LT(std::fabs(s.a2), 1.0) << fs << " Hz, f1 " << x.f[0] << ", order " << order;
            // The stability triangle for z^2 + a1 z + a2: |a2| < 1 and |a1| < 1 + a2.
            ASSERT_LT(std::fabs(s.a1), 1.0 + s.a2)
                << fs << " Hz, f1 " << x.f[0] << ", order " << order;
          }
      }
    }
  }
}

TEST(CrossoverBank, ButterworthQsPerOrder) {
  // Order 0 gives the Q of a 2nd-order Butterworth. Order 1 gives the two Qs of a 4th-order
  // Butterworth, 0.5412 and 1.3066.
  EXPECT_NEAR(ButterworthPairQ(0, 0), 0.70711, 1e-5);
  EXPECT_NEAR(ButterworthPairQ(0, 1), 0.54120, 1e-5);
  EXPECT_NEAR(ButterworthPairQ(1, 1), 1.30656, 1e-5);
  for (int pair = 1; pair < 8; ++pair) EXPECT_EQ(ButterworthPairQ(pair, 0), std::sqrt(2.0) * 0.5);
  // Orders outside 0..7 fall back to 1/sqrt(2) for every pair, as do the unused pairs of order 0.
  for (int order : {-1, 8, 100})
    for (int pair = 0; pair < 8; ++pair)
      EXPECT_EQ(ButterworthPairQ(pair, order), std::sqrt(2.0) * 0.5);
  // The Qs of order 7 are those of a 16th-order Butterworth, rising.
  for (int pair = 1; pair < 8; ++pair)
    EXPECT_GT(ButterworthPairQ(pair, 7), ButterworthPairQ(pair - 1, 7));
}

TEST(CrossoverBank, CascadeRunsTwoSectionsPerOrderStep) {
  const struct {
    int order;
    int activeSections;
  } cases[] = {{-3, 2}, {0, 2}, {1, 4}, {3, 8}, {7, 16}, {12, 16}};
  for (const auto& c : cases) {
    BiquadCascade cascade;
    ResetBiquadCascade(cascade);
    DesignButterworthCascade(cascade, kBiquadLowPass, 1000.0, c.order, kFs);
    RunCascade(cascade, 1.0, c.order);
    for (int s = 0; s < BiquadCascade::kSections; ++s)
      EXPECT_EQ(cascade.sections[s].inCurrent != 0.0, s < c.activeSections)
          << "order " << c.order << " section " << s;
  }
}

TEST(CrossoverBank, SplitRunsEveryCascadeOfTheFiveBandForm) {
  auto bank = MakeBank({{200, 700, 2500, 8000}}, 1);
  SplitBands(*bank, 0.5, 1);
  EXPECT_EQ(bank->filterOrder, 1);
  // Every cascade runs except the three-band all-pass pair C8/C9.
  for (int c = 0; c < CrossoverBank::kCascades; ++c) {
    // Order 1 runs sections 0 to 3. Section 3 shows whether the cascade ran at all, and section 4
    // must stay untouched.
    const bool ran = bank->cascades[c].sections[3].inCurrent != 0.0;
    EXPECT_EQ(ran, c != 8 && c != 9) << c;
    EXPECT_EQ(bank->cascades[c].sections[4].inCurrent, 0.0) << c;
  }
}

TEST(CrossoverBank, DesignTypesAndFrequenciesPerCascade) {
  const Crossovers x{{150, 900, 3000, 12000}};
  auto bank = MakeBank(x, 1);
  // Cascade pair p (high-pass 2p and low-pass 2p+1) is designed at crossover frequencyOfPair[p].
  // For example, cascades 8 and 9 (pair 4) use f2 and cascades 12 and 13 (pair 6) use f1.
  const int frequencyOfPair[9] = {0, 1, 2, 3, 1, 2, 0, 3, 3};
  for (int c = 0; c < CrossoverBank::kCascades; ++c) {
    BiquadCascade expected;
    DesignButterworthCascade(expected, c % 2 ? kBiquadLowPass : kBiquadHighPass,
                             x.f[frequencyOfPair[c / 2]], 1, kFs);
    for (int s = 0; s < BiquadCascade::kSections; ++s)
      EXPECT_TRUE(SameCoefficients(bank->cascades[c].sections[s], expected.sections[s])) << c;
  }
}

TEST(CrossoverBank, RedesignKeepsEveryHistory) {
  auto bank = MakeBank({{200, 700, 2500, 8000}}, 0);
  for (int n = 0; n < 64; ++n) SplitBands(*bank, std::sin(n * 0.1), 0);
  const auto before = std::make_unique<CrossoverBank>(*bank);
  // A redesign at a new rate and order must keep every history value. The bank can then change
  // settings while running without a reset.
  DesignCrossoverBank(*bank, 300, 900, 3000, 9000, 1, 96000.0);
  for (int c = 0; c < CrossoverBank::kCascades; ++c)
    for (int s = 0; s < BiquadCascade::kSections; ++s)
      EXPECT_TRUE(SameHistory(bank->cascades[c].sections[s], before->cascades[c].sections[s]));
  EXPECT_EQ(bank->filterOrder, 0); // the design does not write the order
}

TEST(CrossoverBank, HistoryThatIsNotFiniteIsClearedWhole) {
  auto bank = MakeBank({{200, 700, 2500, 8000}}, 1);
  for (int n = 0; n < 64; ++n) SplitBands(*bank, std::sin(n * 0.1), 1);
  const auto finite = std::make_unique<CrossoverBank>(*bank);
  // With all history finite, the call returns false and leaves the history and bandOut untouched.
  EXPECT_FALSE(ClearNonFiniteHistory(*bank));
  EXPECT_TRUE(SameBankHistories(*bank, *finite));
  EXPECT_EQ(bank->bandOut[3], finite->bandOut[3]);

  const double bad[] = {std::nan(""), INFINITY, -INFINITY};
  for (double v : bad) {
    *bank = *finite;
    // One bad value deep in one section is enough to clear the history of every section, matching
    // a value-initialised bank, while the coefficients are kept.
    bank->cascades[9].sections[2].outPrev2 = v;
    EXPECT_TRUE(ClearNonFiniteHistory(*bank));
    EXPECT_TRUE(SameBankHistories(*bank, CrossoverBank{})) << v;
    EXPECT_TRUE(SameBankCoefficients(*bank, *finite)) << v;
    *bank = *finite;
    // A non-finite band output also triggers the clear, and all five outputs become 0.
    bank->bandOut[4] = v;
    EXPECT_TRUE(ClearNonFiniteHistory(*bank));
    for (double b : bank->bandOut) EXPECT_EQ(b, 0.0) << v;
  }
}

TEST(CrossoverBank, ResetClearsSectionsButNotOrderOrOutputs) {
  auto bank = MakeBank({{200, 700, 2500, 8000}}, 1);
  SplitBands(*bank, 1.0, 1);
  const double band2 = bank->bandOut[2];
  // Every section returns to the state of a value-initialised section, both coefficients and
  // history. filterOrder and the last band outputs are kept.
  ResetCrossoverBank(*bank);
  EXPECT_EQ(bank->filterOrder, 1);
  EXPECT_EQ(bank->bandOut[2], band2);
  for (const BiquadCascade& c : bank->cascades)
    for (const BiquadSection& s : c.sections) {
      EXPECT_TRUE(SameCoefficients(s, BiquadSection{}));
      EXPECT_TRUE(SameHistory(s, BiquadSection{}));
    }
}

TEST(CrossoverBank, SharedDesignOfTwoBanksIsBitIdentical) {
  const struct {
    double f[4];
    int order;
    double fs;
  } cases[] = {
      {{200, 700, 2500, 8000}, 0, 48000},    {{200, 700, 2500, 8000}, 1, 48000},
      {{10, 11, 12, 22000}, 1, 44100},       {{123.456, 789.01, 2345.6, 17890.1}, 0, 96000},
      {{1000, 1001, 1002, 1003}, 1, 192000}, {{300, 900, 3000, 9000}, 3, 48000},
      {{300, 900, 3000, 9000}, 7, 48000},    {{300, 900, 3000, 9000}, -1, 48000},
      {{300, 900, 3000, 9000}, 9, 48000},
  };
  for (const auto& c : cases) {
    auto plain = std::make_unique<CrossoverBank>();
    auto left = std::make_unique<CrossoverBank>();
    auto right = std::make_unique<CrossoverBank>();
    // Start the shared path from a different design so every value must be written.
    DesignCrossoverBank(*left, 50, 60, 70, 80, 2, 22050);
    DesignCrossoverBank(*right, 55, 65, 75, 85, 0, 32000);
    DesignCrossoverBank(*plain, c.f[0], c.f[1], c.f[2], c.f[3], c.order, c.fs);
    // Both banks must come out bit-identical to the plain design, including out-of-range orders -1
    // and 9.
    DesignCrossoverBankPair(*left, *right, c.f, c.order, c.fs);
    for (int k = 0; k < CrossoverBank::kCascades; ++k)
      for (int s = 0; s < BiquadCascade::kSections; ++s) {
        ASSERT_TRUE(SameCoefficients(left->cascades[k].sections[s], plain->cascades[k].sections[s]))
            << "order " << c.order << " cascade " << k << " section " << s;
        ASSERT_TRUE(
            SameCoefficients(right->cascades[k].sections[s], plain->cascades[k].sections[s]))
            << "order " << c.order << " cascade " << k << " section " << s;
      }
  }
}

// The processor the lane split replaced split both banks side by side; it is
// the lane split's reference, so it must be the plain split exactly.
TEST(CrossoverBank, BaselinePairSplitMatchesTwoSingleSplits) {
  for (int order : {0, 1, 3}) {
    auto left = MakeBank({{200, 700, 2500, 8000}}, order);
    auto right = MakeBank({{150, 900, 3000, 12000}}, order);
    auto refLeft = std::make_unique<CrossoverBank>(*left);
    auto refRight = std::make_unique<CrossoverBank>(*right);
    for (int n = 0; n < 300; ++n) {
      // xl is a sine and xr a sparse train of impulses on a -0.1 floor, so the two banks see
      // different signals.
      const double xl = std::sin(0.05 * n), xr = n % 7 == 0 ? 1.0 : -0.1;
      baseline::SplitBandsPair(*left, xl, *right, xr, order);
      SplitBands(*refLeft, xl, order);
      SplitBands(*refRight, xr, order);
      for (int k = 0; k < CrossoverBank::kBands; ++k) {
        ASSERT_TRUE(SameBits(left->bandOut[k], refLeft->bandOut[k])) << order << " " << n;
        ASSERT_TRUE(SameBits(right->bandOut[k], refRight->bandOut[k])) << order << " " << n;
      }
    }
    EXPECT_TRUE(SameBankHistories(*left, *refLeft));
    EXPECT_TRUE(SameBankHistories(*right, *refRight));
    EXPECT_EQ(left->filterOrder, order);
    EXPECT_EQ(right->filterOrder, order);
  }
}

// The pair split steps sections with the plain tick. That is what each
// section of a bank must ask for: after a reset and after every kind of bank
// design, one ProcessBiquadSection gives the same output and history as one tick.
TEST(CrossoverBank, EverySectionOfABankTakesOnePlainTick) {
  auto left = std::make_unique<CrossoverBank>();
  auto right = std::make_unique<CrossoverBank>();
  // ProcessBiquadSection chooses its path by filterType, and the oversampled types tick twice per
  // sample. This checks that each stored type takes the single-tick path, with bit-equal output
  // and history.
  const auto expectPlainTicks = [](const CrossoverBank& bank, const char* after) {
    for (int c = 0; c < CrossoverBank::kCascades; ++c)
      for (int s = 0; s < BiquadCascade::kSections; ++s) {
        BiquadSection byType = bank.cascades[c].sections[s];
        BiquadSection ticked = byType;
        // Some history, so that every coefficient counts.
        byType.inPrev1 = ticked.inPrev1 = 0.25;
        byType.inPrev2 = ticked.inPrev2 = -0.125;
        byType.outPrev1 = ticked.outPrev1 = -0.5;
        byType.outPrev2 = ticked.outPrev2 = 0.375;
        ASSERT_TRUE(SameBits(ProcessBiquadSection(byType, 0.75), TickBiquad(ticked, 0.75)))
            << after << " cascade " << c << " section " << s;
        ASSERT_TRUE(SameHistory(byType, ticked)) << after << " cascade " << c << " section " << s;
      }
  };
  ResetCrossoverBank(*left);
  expectPlainTicks(*left, "reset");
  DesignCrossoverBank(*left, 200, 700, 2500, 8000, 1, kFs);
  expectPlainTicks(*left, "design");
  CrossoverDesignRecord record;
  const double hz[4] = {150, 900, 3000, 12000};
  UpdateCrossoverBankPair(*left, *right, record, hz, 0, kFs);
  expectPlainTicks(*left, "pair design");
  expectPlainTicks(*right, "pair design");
  const double moved[4] = {150, 950, 3000, 12000};
  // Only f2 moves, so this exercises the path that redesigns only part of the banks.
  UpdateCrossoverBankPair(*left, *right, record, moved, 0, kFs);
  expectPlainTicks(*left, "update");
  expectPlainTicks(*right, "update");
}

TEST(CrossoverBank, UpdateRedesignsOnlyWhatMoved) {
  auto left = std::make_unique<CrossoverBank>();
  auto right = std::make_unique<CrossoverBank>();
  CrossoverDesignRecord record;
  const double start[4] = {200, 700, 2500, 8000};
  UpdateCrossoverBankPair(*left, *right, record, start, 0, kFs);
  EXPECT_TRUE(DesignedAs(*left, start, 0, kFs));
  EXPECT_TRUE(DesignedAs(*right, start, 0, kFs));

  const struct {
    double hz[4];
    int order;
    double fs;
    bool f1Redesigned; // the marked f1 section shows whether f1 was designed again
  } steps[] = {
      {{200, 900, 2500, 8000}, 0, kFs, false},  // f2 moved
      {{200, 900, 2500, 9000}, 0, kFs, false},  // f4 moved
      {{210, 900, 2500, 9000}, 0, kFs, true},   // f1 moved
      {{210, 900, 2500, 9000}, 1, kFs, true},   // order: everything
      {{210, 900, 2500, 9000}, 1, 96000, true}, // rate: everything
  };
  for (const auto& s : steps) {
    // Cascade 0 is designed at f1. The marker survives only if the update leaves that cascade
    // alone, which shows whether f1 was redesigned.
    left->cascades[0].sections[0].b0 = 42.0; // C0 is designed at f1
    UpdateCrossoverBankPair(*left, *right, record, s.hz, s.order, s.fs);
    EXPECT_EQ(left->cascades[0].sections[0].b0 != 42.0, s.f1Redesigned);
    // Restores the marked section from the right bank, whose section 0 has just been designed, so
    // the whole-bank comparisons that follow are fair.
    left->cascades[0].sections[0] = right->cascades[0].sections[0];
    EXPECT_TRUE(DesignedAs(*left, s.hz, s.order, s.fs));
    EXPECT_TRUE(DesignedAs(*right, s.hz, s.order, s.fs));
  }
}

} // namespace
