/*
 * Splits one channel into five bands using chains of biquad sections, of which only the first
 * 2(order + 1) run. The two sections of each pair share one Q, so a high-pass and a low-pass
 * cascade at the same frequency form a Linkwitz-Riley pair. DesignCrossoverBank designs one bank
 * at a time. DesignCrossoverBankPair and UpdateCrossoverBankPair design two banks together through
 * a CrossoverDesignRecord, redesigning only the slots PlanCrossoverDesign reports. SplitBands then
 * advances the section histories each sample into bandOut, and ClearNonFiniteHistory zeroes
 * histories that have gone non-finite.
 */
#include "dsp/CrossoverBank.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr double kPi = 3.141592653589793;

} // namespace

int ActiveSectionPairs(int32_t order) {
  // Clamps to 1..8 pairs: order -1 gives 1, order 1 gives 2, order 9 gives 8.
  return order < 0 ? 1 : (order > 7 ? 8 : order + 1);
}

void ResetBiquadCascade(BiquadCascade& cascade) {
  for (BiquadSection& s : cascade.sections) InitBiquadSection(s);
}

void ResetCrossoverBank(CrossoverBank& bank) {
  for (BiquadCascade& c : bank.cascades) ResetBiquadCascade(c);
}

// Checks every value first and writes only when one is NaN or infinite, so a finite bank is left
// untouched.
bool ClearNonFiniteHistory(CrossoverBank& bank) {
  bool finite = true;
  for (const BiquadCascade& c : bank.cascades)
    for (const BiquadSection& s : c.sections)
      finite = finite && std::isfinite(s.inPrev1) && std::isfinite(s.inPrev2) &&
               std::isfinite(s.inCurrent) && std::isfinite(s.outPrev1) &&
               std::isfinite(s.outPrev2) && std::isfinite(s.outCurrent);
  for (double b : bank.bandOut) finite = finite && std::isfinite(b);
  if (finite) return false;
  for (BiquadCascade& c : bank.cascades)
    for (BiquadSection& s : c.sections)
      s.inPrev1 = s.inPrev2 = s.inCurrent = s.outPrev1 = s.outPrev2 = s.outCurrent = 0.0;
  for (double& b : bank.bandOut) b = 0.0;
  return true;
}

double RunCascade(BiquadCascade& cascade, double x, int32_t order) {
  const int pairs = ActiveSectionPairs(order);
  BiquadSection* s = cascade.sections;
  double y = x;
  for (int k = 0; k < pairs; ++k)
    y = ProcessBiquadSection(s[2 * k + 1], ProcessBiquadSection(s[2 * k], y));
  return y;
}

double ButterworthPairQ(int pair, int32_t order) {
  // Pairs past the active ones, and orders outside 0..7, get sqrt(2)/2 (0.7071); the designs stay
  // defined although RunCascade never reaches them.
  if (order < 0 || order > 7 || pair > order) return std::sqrt(2.0) * 0.5;
  const int n = order + 1;
  // Order 1 (n = 2): pair 0 gives 1 / (2 cos(pi/8)) = 0.5412 and pair 1 gives 1 / (2 cos(3pi/8)) =
  // 1.3066. Order 0 gives 0.7071.
  return 1.0 / (2.0 * std::cos((2 * pair + 1) * kPi / (4 * n)));
}

void DesignButterworthCascade(BiquadCascade& cascade, int32_t type, double frequencyHz,
                              int32_t order, double sampleRate) {
  const double f = CrossoverDesignHz(frequencyHz, sampleRate);
  for (int j = 0; j < BiquadCascade::kSections / 2; ++j) {
    const double q = ButterworthPairQ(j, order);
    DesignBiquad(cascade.sections[2 * j], type, f, 0.0, q, sampleRate);
    DesignBiquad(cascade.sections[2 * j + 1], type, f, 0.0, q, sampleRate);
  }
}

void DesignCrossoverBank(CrossoverBank& bank, double f1, double f2, double f3, double f4,
                         int32_t order, double sampleRate) {
  const double hz[4] = {f1, f2, f3, f4};
  for (int pair = 0; pair < CrossoverBank::kCascades / 2; ++pair) {
    // Both cascades of a pair sit at one slot, so the even index looks it up. The odd cascade is
    // the low-pass and the even one the high-pass.
    const double f = hz[kCascadeSlot[2 * pair]];
    DesignButterworthCascade(bank.cascades[2 * pair + 1], kBiquadLowPass, f, order, sampleRate);
    DesignButterworthCascade(bank.cascades[2 * pair], kBiquadHighPass, f, order, sampleRate);
  }
}

namespace {

// Designs the cascades at one frequency slot in both banks: one sine and
// cosine for the frequency, one design per distinct pair Q, stored into every
// section that uses it.
void DesignSlotPair(CrossoverBank& left, CrossoverBank& right, int slot, double f,
                    const double (&q)[BiquadCascade::kSections / 2], double sampleRate) {
  BiquadCascade* lowPassCascades[6];
  BiquadCascade* highPassCascades[6];
  int count = 0;
  for (int pair = 0; pair < CrossoverBank::kCascades / 2; ++pair) {
    // Slot 3 is used by three pairs (C6/C7, C14/C15, C16/C17). Over two banks that makes six
    // cascades, which sets the array size; slot 0 fills four.
    if (kCascadeSlot[2 * pair] != slot) continue;
    for (CrossoverBank* bank : {&left, &right}) {
      lowPassCascades[count] = &bank->cascades[2 * pair + 1];
      highPassCascades[count] = &bank->cascades[2 * pair];
      ++count;
    }
  }
  const BiquadAngle angle = MakeBiquadAngle(f, sampleRate);
  BiquadCoefficients lowPass;
  BiquadCoefficients highPass;
  // lowPass and highPass live outside the loop, so a pair whose redesign is skipped stores the
  // design of the pair before it.
  for (int j = 0; j < BiquadCascade::kSections / 2; ++j) {
    if (j == 0 || q[j] != q[j - 1]) { // pairs of equal Q (the inactive tail) share a design
      DesignPassFilterPair(angle, q[j], lowPass, highPass);
    }
    for (int c = 0; c < count; ++c) {
      StoreBiquadCoefficients(lowPassCascades[c]->sections[2 * j], lowPass);
      StoreBiquadCoefficients(lowPassCascades[c]->sections[2 * j + 1], lowPass);
      StoreBiquadCoefficients(highPassCascades[c]->sections[2 * j], highPass);
      StoreBiquadCoefficients(highPassCascades[c]->sections[2 * j + 1], highPass);
    }
  }
}

} // namespace

void DesignCrossoverBankPair(CrossoverBank& left, CrossoverBank& right, const double (&hz)[4],
                             int32_t order, double sampleRate) {
  CrossoverDesignRecord none; // not valid: every frequency is designed
  // A default record is not valid, so PlanCrossoverDesign returns all four slots and the order's
  // Qs. The record is dropped afterwards.
  UpdateCrossoverBankPair(left, right, none, hz, order, sampleRate);
}

void UpdateCrossoverBankPair(CrossoverBank& left, CrossoverBank& right,
                             CrossoverDesignRecord& record, const double (&hz)[4], int32_t order,
                             double sampleRate) {
  // Planning must come first: DesignSlotPair reads the clamped frequencies and pair Qs that it
  // writes into the record.
  const uint32_t slots = PlanCrossoverDesign(record, hz, order, sampleRate);
  for (int slot = 0; slot < 4; ++slot)
    if (slots & (1u << slot))
      DesignSlotPair(left, right, slot, record.hz[slot], record.pairQ, sampleRate);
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
  // C5 is the low-pass at f3; pair 8 (C16/C17) adds the f4 all-pass so band 2 carries every
  // crossover.
  bank.bandOut[2] = AllpassPair(bank, 8, RunCascade(c[5], hi, order), order);
  // C4 is the high-pass at f3; its output splits at f4 into C7 (low) and C6 (high).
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
    // All five outputs are zeroed first, so bands this count leaves unwritten read 0 rather than a
    // stale sample.
    for (double& b : bank.bandOut) b = 0.0;
    bank.bandOut[0] = RunCascade(c[1], x, order);
    bank.bandOut[1] = RunCascade(c[0], x, order);
    return;
  case 3: {
    bank.filterOrder = order;
    for (double& b : bank.bandOut) b = 0.0;
    // Three bands: the low band passes pair 4 (C8/C9, f2) as an all-pass, and the f1 high-pass
    // output splits again at f2.
    bank.bandOut[0] = AllpassPair(bank, 4, RunCascade(c[1], x, order), order);
    const double h = RunCascade(c[0], x, order);
    bank.bandOut[1] = RunCascade(c[3], h, order);
    bank.bandOut[2] = RunCascade(c[2], h, order);
    return;
  }
  case 4: {
    bank.filterOrder = order;
    for (double& b : bank.bandOut) b = 0.0;
    // Four bands: the low branch passes the f3 all-pass (pair 5) and the high branch the f1
    // all-pass (pair 6), then each splits at f1 or f3.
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
