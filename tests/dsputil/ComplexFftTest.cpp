/*
 * Checks the in-place FFT over interleaved complex doubles against the long-double direct DFT.
 * Sign +1 matches the reference unscaled, and sign -1 matches it divided by n. Running -1 after +1
 * restores the input. The tested sizes that are not a positive power of two leave the buffer as it
 * was.
 */
#include "dsp/util/ComplexFft.h"

#include "DirectDft.h"

#include <gtest/gtest.h>

namespace {

// Bound for comparing transform results; the round trip uses the tighter 1e-12 because it compares
// against the input itself.
constexpr double tolerance = 1e-9;

// Pairs consecutive doubles as real and imaginary parts, the layout ComplexFft works on; an odd
// trailing value would be dropped.
std::vector<std::complex<double>> ToComplex(const std::vector<double>& interleaved) {
  std::vector<std::complex<double>> points(interleaved.size() / 2);
  for (size_t k = 0; k < points.size(); ++k)
    points[k] = {interleaved[2 * k], interleaved[2 * k + 1]};
  return points;
}

TEST(ComplexFft, BothDirectionsMatchADirectDftAndRoundTrip) {
  for (int32_t n : {1, 2, 4, 8, 16, 128, 1024}) {
    SCOPED_TRACE(n);
    // 2n doubles hold n complex points, and seeding with n gives each size its own fixed data.
    const std::vector<double> input = RandomValues(2 * n, n);
    const std::vector<std::complex<double>> forwardReference = DirectDft(ToComplex(input), +1);
    const std::vector<std::complex<double>> inverseReference = DirectDft(ToComplex(input), -1);

    std::vector<double> forward = input;
    ComplexFft(forward.data(), n, +1);
    std::vector<double> inverse = input;
    ComplexFft(inverse.data(), n, -1);
    for (int32_t k = 0; k < n; ++k) {
      EXPECT_NEAR(forward[2 * k], forwardReference[k].real(), tolerance);
      EXPECT_NEAR(forward[2 * k + 1], forwardReference[k].imag(), tolerance);
      EXPECT_NEAR(inverse[2 * k], inverseReference[k].real() / n, tolerance);
      EXPECT_NEAR(inverse[2 * k + 1], inverseReference[k].imag() / n, tolerance);
    }

    // forward still holds the unscaled +1 result, so the 1/n applied by sign -1 is what brings it
    // back to the input.
    ComplexFft(forward.data(), n, -1);
    for (int32_t i = 0; i < 2 * n; ++i) EXPECT_NEAR(forward[i], input[i], 1e-12);
  }
}

TEST(ComplexFft, OtherSignsAreLeftUnscaled) {
  // Only sign -1 scales by 1/n. Bin 0 takes every twiddle at 1 whatever the
  // sign, so for a constant input it holds the plain sum.
  std::vector<double> data = {1, 0, 1, 0, 1, 0, 1, 0};
  ComplexFft(data.data(), 4, -2);
  EXPECT_NEAR(data[0], 4.0, 1e-15);
  EXPECT_NEAR(data[1], 0.0, 1e-15);
}

TEST(ComplexFft, SizesThatAreNotAPowerOfTwoLeaveTheDataUnchanged) {
  // 0 and -4 are rejected along with 3, 6 and 12; the 24 values cover the largest case, 12 points.
  for (int32_t n : {0, -4, 3, 6, 12}) {
    SCOPED_TRACE(n);
    const std::vector<double> input = RandomValues(24, 7);
    std::vector<double> data = input;
    ComplexFft(data.data(), n, +1);
    EXPECT_EQ(data, input);
  }
}

} // namespace
