#include "dsp/CrossoverBank.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

// Design frequency slot (0 = f1 ... 3 = f4) of each high-pass/low-pass pair.
constexpr int kPairFrequency[CrossoverBank::kCascades / 2] = {0, 1, 2, 3, 1, 2, 0, 3, 3};

} // namespace

void ResetBiquadCascade(BiquadCascade& cascade) {
  for (BiquadSection& s : cascade.sections) InitBiquadSection(s);
}

void ResetCrossoverBank(CrossoverBank& bank) {
  for (BiquadCascade& c : bank.cascades) ResetBiquadCascade(c);
}

double RunCascade(BiquadCascade& cascade, double x, int32_t order) {
  BiquadSection* s = cascade.sections;
  double y = ProcessBiquadSection(s[1], ProcessBiquadSection(s[0], x));
  for (int k = 1; k <= 7; ++k) {
    if (order >= k) y = ProcessBiquadSection(s[2 * k + 1], ProcessBiquadSection(s[2 * k], y));
  }
  return y;
}

double ButterworthPairQ(int pair, int32_t order) {
  if (order < 0 || order > 7 || pair > order) return std::sqrt(2.0) * 0.5;
  const int n = order + 1;
  return 1.0 / (2.0 * std::cos((2 * pair + 1) * kPi / (4 * n)));
}

void DesignButterworthCascade(BiquadCascade& cascade, int32_t type, double frequencyHz,
                              int32_t order, double sampleRate) {
  for (int j = 0; j < BiquadCascade::kSections / 2; ++j) {
    const double q = ButterworthPairQ(j, order);
    DesignBiquad(cascade.sections[2 * j], type, frequencyHz, 0.0, q, sampleRate);
    DesignBiquad(cascade.sections[2 * j + 1], type, frequencyHz, 0.0, q, sampleRate);
  }
}

void DesignCrossoverBank(CrossoverBank& bank, double f1, double f2, double f3, double f4,
                         int32_t order, double sampleRate) {
  const double hz[4] = {f1, f2, f3, f4};
  for (int pair = 0; pair < CrossoverBank::kCascades / 2; ++pair) {
    const double f = hz[kPairFrequency[pair]];
    DesignButterworthCascade(bank.cascades[2 * pair + 1], kBiquadLowPass, f, order, sampleRate);
    DesignButterworthCascade(bank.cascades[2 * pair], kBiquadHighPass, f, order, sampleRate);
  }
}

void DesignCrossoverBankPair(CrossoverBank& left, CrossoverBank& right, const double (&hz)[4],
                             int32_t order, double sampleRate) {
  constexpr int kPairs = BiquadCascade::kSections / 2;
  CrossoverBank* const banks[2] = {&left, &right};
  double q[kPairs];
  for (int j = 0; j < kPairs; ++j) q[j] = ButterworthPairQ(j, order);

  for (int slot = 0; slot < 4; ++slot) {
    const double f = hz[slot];
    const BiquadAngle angle = MakeBiquadAngle(f, sampleRate);
    BiquadCoefficients lowPass[kPairs];
    BiquadCoefficients highPass[kPairs];
    for (int j = 0; j < kPairs; ++j) {
      if (j > 0 && q[j] == q[j - 1]) {
        lowPass[j] = lowPass[j - 1]; // same Q, same design: the inactive tail
        highPass[j] = highPass[j - 1];
        continue;
      }
      lowPass[j] = DesignBiquadCoefficients(kBiquadLowPass, angle, f, 0.0, q[j], sampleRate);
      highPass[j] = DesignBiquadCoefficients(kBiquadHighPass, angle, f, 0.0, q[j], sampleRate);
    }
    for (int pair = 0; pair < CrossoverBank::kCascades / 2; ++pair) {
      if (kPairFrequency[pair] != slot) continue;
      for (CrossoverBank* bank : banks) {
        BiquadSection* hp = bank->cascades[2 * pair].sections;
        BiquadSection* lp = bank->cascades[2 * pair + 1].sections;
        for (int j = 0; j < kPairs; ++j) {
          StoreBiquadCoefficients(lp[2 * j], lowPass[j]);
          StoreBiquadCoefficients(lp[2 * j + 1], lowPass[j]);
          StoreBiquadCoefficients(hp[2 * j], highPass[j]);
          StoreBiquadCoefficients(hp[2 * j + 1], highPass[j]);
        }
      }
    }
  }
}

double AllpassPair(CrossoverBank& bank, int pair, double x, int32_t order) {
  const double low = RunCascade(bank.cascades[2 * pair + 1], x, order);
  return low + RunCascade(bank.cascades[2 * pair], x, order);
}

void SplitBands(CrossoverBank& bank, double x, int32_t order) {
  BiquadCascade* c = bank.cascades;
  bank.filterOrder = order;
  // Low branch: below f2, through the f3 and f4 all-passes, split at f1.
  const double lo =
      AllpassPair(bank, 7, AllpassPair(bank, 5, RunCascade(c[3], x, order), order), order);
  bank.bandOut[0] = RunCascade(c[1], lo, order);
  bank.bandOut[1] = RunCascade(c[0], lo, order);
  // High branch: above f2, through the f1 all-pass, split at f3 and f4.
  const double hi = AllpassPair(bank, 6, RunCascade(c[2], x, order), order);
  bank.bandOut[2] = AllpassPair(bank, 8, RunCascade(c[5], hi, order), order);
  const double up = RunCascade(c[4], hi, order);
  bank.bandOut[3] = RunCascade(c[7], up, order);
  bank.bandOut[4] = RunCascade(c[6], up, order);
}

#ifdef VANTO_BUILD_AAX
void SplitBands(CrossoverBank& bank, double x, int32_t order, int32_t count) {
  BiquadCascade* c = bank.cascades;
  switch (count) {
  case 5:
    SplitBands(bank, x, order);
    return;
  case 2:
    bank.filterOrder = order;
    for (double& b : bank.bandOut) b = 0.0;
    bank.bandOut[0] = RunCascade(c[1], x, order);
    bank.bandOut[1] = RunCascade(c[0], x, order);
    return;
  case 3: {
    bank.filterOrder = order;
    for (double& b : bank.bandOut) b = 0.0;
    bank.bandOut[0] = AllpassPair(bank, 4, RunCascade(c[1], x, order), order);
    const double h = RunCascade(c[0], x, order);
    bank.bandOut[1] = RunCascade(c[3], h, order);
    bank.bandOut[2] = RunCascade(c[2], h, order);
    return;
  }
  case 4: {
    bank.filterOrder = order;
    for (double& b : bank.bandOut) b = 0.0;
    const double l = AllpassPair(bank, 5, RunCascade(c[3], x, order), order);
    bank.bandOut[0] = RunCascade(c[1], l, order);
    bank.bandOut[1] = RunCascade(c[0], l, order);
    const double h = AllpassPair(bank, 6, RunCascade(c[2], x, order), order);
    bank.bandOut[2] = RunCascade(c[5], h, order);
    bank.bandOut[3] = RunCascade(c[4], h, order);
    return;
  }
  default:
    bank.filterOrder = order;
    for (double& b : bank.bandOut) b = 0.0;
    return;
  }
}
#endif
