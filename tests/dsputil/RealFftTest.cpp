/*
 * Checks the in-place real FFT, which packs n real samples into n/2 + 1 complex bins in n + 2
 * doubles. Forward output matches the direct DFT's first n/2 + 1 bins. The inverse of such an
 * unscaled spectrum returns the samples, so the inverse itself divides by n. The tested bad sizes
 * and signs other than +1 and -1 leave the data unchanged.
 */
#include "dsp/util/RealFft.h"

#include "DirectDft.h"

#include <gtest/gtest.h>

namespace {

constexpr double tolerance = 1e-9;

// Real samples become complex points with zero imaginary part.
std::vector<std::complex<double>> ToComplex(const std::vector<double>& real) {
  return std::vector<std::complex<double>>(real.begin(), real.end());
}

// Powers of two from 2 upward; size 1 appears among the unsupported cases.
const int32_t sizes[] = {2, 4, 8, 16, 256, 1024};

TEST(RealFft, ForwardMatchesADirectDftInNPlusTwoDoubles) {
  for (int32_t n : sizes) {
    SCOPED_TRACE(n);
    const std::vector<double> input = RandomValues(n, n + 1);
    const std::vector<std::complex<double>> reference = DirectDft(ToComplex(input), +1);

    std::vector<double> data = input;
    // n + 2 doubles are needed to hold bin n/2; filling the spare slots with 123 proves the
    // transform writes them.
    data.resize(n + 2, 123.0); // the spare doubles must be overwritten
    RealFft(data.data(), n, +1);
    for (int32_t k = 0; k <= n / 2; ++k) {
      EXPECT_NEAR(data[2 * k], reference[k].real(), tolerance) << "bin " << k;
      EXPECT_NEAR(data[2 * k + 1], reference[k].imag(), tolerance) << "bin " << k;
    }
    // Bins 0 and n/2 of a real input are purely real, and their imaginary slots are written as
    // exact zeros.
    EXPECT_EQ(data[1], 0.0);
    EXPECT_EQ(data[n + 1], 0.0);
  }
}

TEST(RealFft, InverseOfADirectSpectrumGivesTheSamplesBack) {
  for (int32_t n : sizes) {
    SCOPED_TRACE(n);
    const std::vector<double> input = RandomValues(n, n + 2);
    const std::vector<std::complex<double>> spectrum = DirectDft(ToComplex(input), +1);

    std::vector<double> data(n + 2);
    // Only bins 0 to n/2 are supplied; a real signal's other bins are their conjugates.
    for (int32_t k = 0; k <= n / 2; ++k) {
      data[2 * k] = spectrum[k].real();
      data[2 * k + 1] = spectrum[k].imag();
    }
    RealFft(data.data(), n, -1);
    for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(data[i], input[i], tolerance) << "sample " << i;
    // After the inverse, the two spare doubles are zeroed.
    EXPECT_EQ(data[n], 0.0);
    EXPECT_EQ(data[n + 1], 0.0);
  }
}

TEST(RealFft, ForwardThenInverseRestoresTheInput) {
  for (int32_t n : sizes) {
    SCOPED_TRACE(n);
    const std::vector<double> input = RandomValues(n, n + 3);
    std::vector<double> data = input;
    data.resize(n + 2);
    RealFft(data.data(), n, +1);
    RealFft(data.data(), n, -1);
    for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(data[i], input[i], 1e-12);
  }
}

TEST(RealFft, UnsupportedSizesAndSignsLeaveTheDataUnchanged) {
  struct Case {
    int32_t n;
    int32_t sign;
  };
  // Sizes 0, 1, 6 and 12 fail the size check; size 8 with signs 0 and 2 fails the sign check,
  // whereas ComplexFft accepts sign -2.
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{6, 1}, Case{12, -1}, Case{8, 0}, Case{8, 2}}) {
    SCOPED_TRACE(testing::Message() << "n " << c.n << " sign " << c.sign);
    const std::vector<double> input = RandomValues(16, 9);
    std::vector<double> data = input;
    RealFft(data.data(), c.n, c.sign);
    EXPECT_EQ(data, input);
  }
}

} // namespace
