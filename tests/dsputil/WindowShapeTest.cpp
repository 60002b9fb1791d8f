/*
 * Tests MakeWindow and the Kaiser helpers against formulas written out here. Each shape code from
 * 0 to 13 matches its formula at several sizes. Normalising divides by the plain sum, and the
 * tested codes outside 0 to 13 give Hamming. Counts of zero, negative and one have fixed results.
 * The Kaiser checks compare the Bessel series with std::cyl_bessel_i and verify that KaiserWindow
 * writes exactly n values.
 */
#include "dsp/util/WindowShape.h"
#include "dsp/util/KaiserWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

// Each shape written out directly from its formula, for point i of n.
struct ShapeFormula {
  // The shape code passed to MakeWindow; the table below pairs codes 0 to 13 with their formulas.
  int32_t code;
  const char* name;
  std::function<double(int, int)> value;
};

// The phase of point i for the cosine-sum windows, running from 0 to 2 pi across points 0 to n-1;
// n = 1 would divide by zero, which is why one point is checked separately.
double Angle(int i, int n) {
  return i * 2.0 * pi / (n - 1);
}

double KaiserFormula(double beta, int i, int n) {
  // n / 2 is integer division, so the peak sits at point n/2. t stays within -1 to 1, which keeps
  // the square root real; for n = 7 it runs from -0.5 to 0.5.
  const double t = (i - n / 2) * (1.0 / (n - 1));
  return std::cyl_bessel_i(0.0, beta * std::sqrt(1.0 - t * t)) / std::cyl_bessel_i(0.0, beta);
}

const std::vector<ShapeFormula>& Formulas() {
  static const std::vector<ShapeFormula> formulas = {
      {0, "Hamming", [](int i, int n) { return 0.53836 - 0.46164 * std::cos(Angle(i, n)); }},
      {1, "Blackman",
       [](int i, int n) {
         return 0.42 - 0.5 * std::cos(Angle(i, n)) + 0.08 * std::cos(2 * Angle(i, n));
       }},
      {2, "Kaiser 4", [](int i, int n) { return KaiserFormula(4.0, i, n); }},
      {3, "Kaiser 5", [](int i, int n) { return KaiserFormula(5.0, i, n); }},
      {4, "Kaiser 6", [](int i, int n) { return KaiserFormula(6.0, i, n); }},
      {5, "Kaiser 8", [](int i, int n) { return KaiserFormula(8.0, i, n); }},
      {6, "rectangular", [](int, int) { return 1.0; }},
      {7, "Hann", [](int i, int n) { return 0.5 - 0.5 * std::cos(Angle(i, n)); }},
      {8, "triangular",
       [](int i, int n) { return 1.0 - std::fabs(i - (n - 1) / 2.0) * 2.0 / (n - 1); }},
      {9, "Blackman-Harris 4",
       [](int i, int n) {
         const double a = Angle(i, n);
         return 0.358750287312166 - 0.4882901074726 * std::cos(a) +
                0.141279712970519 * std::cos(2 * a) - 0.011679892244715 * std::cos(3 * a);
       }},
      {10, "flat top",
       [](int i, int n) {
         const double a = Angle(i, n);
         return 1.0 - 1.93 * std::cos(a) + 1.29 * std::cos(2 * a) - 0.388 * std::cos(3 * a) +
                0.028 * std::cos(4 * a);
       }},
      {11, "Hann squared",
       [](int i, int n) {
         const double hann = 0.5 - 0.5 * std::cos(Angle(i, n));
         return hann * hann;
       }},
      {12, "sinc",
       [](int i, int n) {
         // Centred on n/2 and scaled by 1/(4 pi), so x spans about plus or minus n/(8 pi); for n =
         // 64 that is about 2.5.
         const double x = (i - n * 0.5) / pi * 0.25;
         // Uses the same 1e-14 threshold as Sinc, so the centre point gives exactly 1.
         return std::fabs(x) < 1e-14 ? 1.0 : std::sin(x) / x;
       }},
      {13, "Blackman-Harris 7",
       [](int i, int n) {
         const double a = Angle(i, n);
         return 0.2712203605850388 - 0.4334446123274422 * std::cos(a) +
                0.2180041228929303 * std::cos(2 * a) - 0.06578534329560609 * std::cos(3 * a) +
                0.01076186730534183 * std::cos(4 * a) - 0.0007700127105808265 * std::cos(5 * a) +
                0.00001368088305992921 * std::cos(6 * a);
       }},
  };
  return formulas;
}

TEST(MakeWindow, EveryShapeMatchesItsFormula) {
  for (const ShapeFormula& shape : Formulas()) {
    // 2 is the smallest count the formulas handle, and 513 is odd, so it includes an exact centre
    // point.
    for (int n : {2, 7, 64, 513}) {
      SCOPED_TRACE(testing::Message() << shape.name << ", " << n << " points");
      const std::vector<double> window = MakeWindow(n, shape.code, false);
      // Stops the case before a short window could be indexed past its end.
      ASSERT_EQ(window.size(), static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) EXPECT_NEAR(window[i], shape.value(i, n), 1e-13) << i;
    }
  }
}

TEST(MakeWindow, NormalisedWindowsSumToOneAndKeepTheirShape) {
  // Runs from -1 to 14 to include two codes outside the table, which normalise like the Hamming
  // fallback.
  for (int32_t code = -1; code <= 14; ++code) {
    SCOPED_TRACE(code);
    const std::vector<double> plain = MakeWindow(100, code, false);
    const std::vector<double> normalised = MakeWindow(100, code, true);
    double plainSum = 0.0;
    double sum = 0.0;
    for (int i = 0; i < 100; ++i) {
      plainSum += plain[i];
      sum += normalised[i];
    }
    EXPECT_NEAR(sum, 1.0, 1e-12);
    // Each normalised point is the plain point divided by the plain sum, so the relative shape is
    // kept.
    for (int i = 0; i < 100; ++i) EXPECT_NEAR(normalised[i], plain[i] / plainSum, 1e-15);
  }
}

TEST(MakeWindow, UnknownCodesGiveTheHammingWindow) {
  const std::vector<double> hamming = MakeWindow(33, WindowHamming, false);
  // At the ends, Hamming is 0.53836 - 0.46164 = 0.07672; at index 16, the centre of 33 points, the
  // angle is pi, so the value is 0.53836 + 0.46164 = 1.
  EXPECT_NEAR(hamming[0], 0.07672, 1e-15);
  EXPECT_NEAR(hamming[16], 1.0, 1e-15);
  for (int32_t code : {-1, 14, 1000}) EXPECT_EQ(MakeWindow(33, code, false), hamming) << code;
}

TEST(MakeWindow, DegenerateCounts) {
  EXPECT_TRUE(MakeWindow(0, WindowHann, false).empty());
  // A negative count gives an empty window even with normalisation on.
  EXPECT_TRUE(MakeWindow(-3, WindowHann, true).empty());
  // One point: the formulas divide by count - 1, so the window is defined as 1.
  for (int32_t code = 0; code <= 13; ++code) {
    EXPECT_EQ(MakeWindow(1, code, false), std::vector<double>{1.0}) << code;
    EXPECT_EQ(MakeWindow(1, code, true), std::vector<double>{1.0}) << code;
  }
}

TEST(KaiserWindow, BesselSeriesMatchesTheLibraryFunction) {
  for (double y : {0.0, 0.25, 1.0, 4.0, 8.0, 20.0, 50.0}) {
    SCOPED_TRACE(y);
    const double reference = std::cyl_bessel_i(0.0, y);
    // The tolerance scales with the reference because I0 grows quickly with y.
    EXPECT_NEAR(BesselI0(y), reference, 1e-14 * reference);
  }
}

TEST(KaiserWindow, FillsTheGivenValuesAndNormalisesOnRequest) {
  // beta 0 makes every value I0(0)/I0(0) = 1, a rectangular window.
  for (double beta : {0.0, 3.0, 9.5}) {
    for (int n : {2, 5, 16}) {
      SCOPED_TRACE(testing::Message() << "beta " << beta << ", " << n << " points");
      std::vector<double> values(n + 1, -1.0); // one guard value past the end
      KaiserWindow(values.data(), n, beta, false);
      double sum = 0.0;
      for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(values[i], KaiserFormula(beta, i, n), 1e-13) << i;
        sum += values[i];
      }
      // The guard after point n-1 stays at -1, so exactly n values are written.
      EXPECT_EQ(values[n], -1.0);

      std::vector<double> normalised(n);
      KaiserWindow(normalised.data(), n, beta, true);
      // The normalised call divides by the same sum that the plain values add up to.
      for (int i = 0; i < n; ++i) EXPECT_NEAR(normalised[i], values[i] / sum, 1e-15);
    }
  }
}

} // namespace
