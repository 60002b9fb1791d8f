/*
 * Checks that Sinc returns exactly 1 for magnitudes below 1e-14 and returns sin(x)/x, bit for bit,
 * from 1e-14 upward.
 */
#include "dsp/util/Sinc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

TEST(Sinc, IsExactlyOneBelowTheThresholdAndSinOverXElsewhere) {
  for (double x : {0.0, -0.0, 1e-15, -9.9e-15, 9.99e-15}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(Sinc(x), 1.0);
  }
  for (double x : {1e-14, 0.5, -1.0, 3.0, std::numbers::pi, -40.0}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(Sinc(x), std::sin(x) / x);
  }
  EXPECT_NEAR(Sinc(std::numbers::pi), 0.0, 1e-15);
  EXPECT_NEAR(Sinc(0.5), 0.958851077208406, 1e-15);
}

} // namespace
