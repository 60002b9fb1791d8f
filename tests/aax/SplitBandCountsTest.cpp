/*
 * Checks a crossover bank's band-count argument to SplitBands against the bank's filter stages run
 * by hand on a copy. For two, three and four bands each output must equal a specific chain of
 * cascades and all-pass pairs, and the first unused band must be 0. Five gives the same result as
 * the call without a count. Counts outside 2 to 5 clear every band and run no filter, though they
 * still record the filter order.
 */
#include "dsp/CrossoverBank.h"

#include <gtest/gtest.h>

#include <memory>

// The AAX build keeps the two-, three- and four-band forms of the split.
namespace {

// Designs the bank at 48000 Hz and then feeds 32 samples, -0.5 whenever n is a multiple of 3 and
// 0.25 otherwise, so the filters hold non-zero history.
std::unique_ptr<CrossoverBank> MakeBank(int order) {
  auto bank = std::make_unique<CrossoverBank>();
  ResetCrossoverBank(*bank);
  DesignCrossoverBank(*bank, 200, 700, 2500, 8000, order, 48000.0);
  for (int n = 0; n < 32; ++n) SplitBands(*bank, n % 3 ? 0.25 : -0.5, order); // some history
  return bank;
}

double Ap(CrossoverBank& b, int pair, double x, int order) {
  return AllpassPair(b, pair, x, order);
}
double Cascade(CrossoverBank& b, int c, double x, int order) {
  return RunCascade(b.cascades[c], x, order);
}

// ref is copied before the split, so it starts from the same filter state. Each helper call
// advances ref's state, so each stage is run once on ref, in the order the expected chain needs.
TEST(SplitBandCounts, FewerBandFormsUseTheirCascades) {
  const double x = 0.375;
  for (int order : {0, 1}) {
    {
      auto bank = MakeBank(order);
      auto ref = std::make_unique<CrossoverBank>(*bank);
      SplitBands(*bank, x, order, 2);
      EXPECT_EQ(bank->bandOut[0], Cascade(*ref, 1, x, order));
      EXPECT_EQ(bank->bandOut[1], Cascade(*ref, 0, x, order));
      EXPECT_EQ(bank->bandOut[2], 0.0);
    }
    {
      auto bank = MakeBank(order);
      auto ref = std::make_unique<CrossoverBank>(*bank);
      SplitBands(*bank, x, order, 3);
      EXPECT_EQ(bank->bandOut[0], Ap(*ref, 4, Cascade(*ref, 1, x, order), order));
      const double h = Cascade(*ref, 0, x, order);
      EXPECT_EQ(bank->bandOut[1], Cascade(*ref, 3, h, order));
      EXPECT_EQ(bank->bandOut[2], Cascade(*ref, 2, h, order));
      EXPECT_EQ(bank->bandOut[3], 0.0);
    }
    {
      auto bank = MakeBank(order);
      auto ref = std::make_unique<CrossoverBank>(*bank);
      SplitBands(*bank, x, order, 4);
      const double l = Ap(*ref, 5, Cascade(*ref, 3, x, order), order);
      EXPECT_EQ(bank->bandOut[0], Cascade(*ref, 1, l, order));
      EXPECT_EQ(bank->bandOut[1], Cascade(*ref, 0, l, order));
      const double h = Ap(*ref, 6, Cascade(*ref, 2, x, order), order);
      EXPECT_EQ(bank->bandOut[2], Cascade(*ref, 5, h, order));
      EXPECT_EQ(bank->bandOut[3], Cascade(*ref, 4, h, order));
      EXPECT_EQ(bank->bandOut[4], 0.0);
    }
    {
      auto bank = MakeBank(order);
      auto ref = std::make_unique<CrossoverBank>(*bank);
      SplitBands(*bank, x, order, 5);
      SplitBands(*ref, x, order);
      for (int k = 0; k < CrossoverBank::kBands; ++k) EXPECT_EQ(bank->bandOut[k], ref->bandOut[k]);
    }
  }
}

// The bank is designed with order 0 and the call passes 1. filterOrder still becomes 1, while
// cascade 3's first section keeps its stored output, so no filter ran.
TEST(SplitBandCounts, OtherCountsClearTheBandsAndRunNothing) {
  for (int count : {-1, 0, 1, 6}) {
    auto bank = MakeBank(0);
    const double history = bank->cascades[3].sections[0].outPrev1;
    SplitBands(*bank, 0.5, 1, count);
    EXPECT_EQ(bank->filterOrder, 1);
    for (double b : bank->bandOut) EXPECT_EQ(b, 0.0) << count;
    EXPECT_EQ(bank->cascades[3].sections[0].outPrev1, history) << count;
  }
}

} // namespace
