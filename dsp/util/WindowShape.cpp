/*
 * Generates windows by shape code. MakeWindow sends the Kaiser codes to KaiserWindow with a beta
 * from KaiserBeta and handles the one-point case itself. Every other window is filled point by
 * point from WindowValue, which evaluates cosine sums and other closed forms over the angle
 * 2*pi*i/(count - 1). A running sum is kept for the optional normalisation.
 */
#include "dsp/util/WindowShape.h"

#include "dsp/util/KaiserWindow.h"
#include "dsp/util/Sinc.h"

#include <cmath>
#include <numbers>

namespace {

// The sum of coefficients[k] * cos(k * angle).
template <size_t N> double CosineSum(const double (&coefficients)[N], double angle) {
  double value = 0.0;
  // For N = 3 the terms are coefficients[0], coefficients[1]*cos(angle) and
  // coefficients[2]*cos(2*angle); the first and last points, at angles 0 and 2*pi, get the same
  // value.
  for (size_t k = 0; k < N; ++k) value += coefficients[k] * std::cos(k * angle);
  return value;
}

// Only codes 2 to 5 reach here, and the default case covers WindowKaiser8.
double KaiserBeta(int32_t shape) {
  switch (shape) {
  case WindowKaiser4:
    return 4.0;
  case WindowKaiser5:
    return 5.0;
  case WindowKaiser6:
    return 6.0;
  default:
    return 8.0;
  }
}

// The value of point i of a window of `count` points.
double WindowValue(int32_t shape, int32_t i, int32_t count) {
  static constexpr double blackman[] = {0.42, -0.5, 0.08};
  static constexpr double blackmanHarris4[] = {0.358750287312166, -0.4882901074726,
                                               0.141279712970519, -0.011679892244715};
  static constexpr double flatTop[] = {1.0, -1.93, 1.29, -0.388, 0.028};
  static constexpr double blackmanHarris7[] = {
      0.2712203605850388,  -0.4334446123274422,    0.2180041228929303,    -0.06578534329560609,
      0.01076186730534183, -0.0007700127105808265, 0.00001368088305992921};
  static constexpr double hamming[] = {0.53836, -0.46164};

  // Example: count = 5 gives a step of pi/2, so point 2 sits at angle pi, and the Hann value there
  // is 0.5 - 0.5*cos(pi) = 1.
  const double angle = i * (2.0 * std::numbers::pi / (count - 1));
  switch (shape) {
  case WindowBlackman:
    return CosineSum(blackman, angle);
  case WindowRectangular:
    return 1.0;
  case WindowHann:
    return 0.5 - 0.5 * std::cos(angle);
  case WindowTriangular:
    // Example: count = 5 puts the peak at 2, so point 0 gives 1 - 2*2/4 = 0 and point 1 gives 0.5.
    return 1.0 - std::fabs(i - (count - 1) / 2.0) * 2.0 / (count - 1);
  case WindowBlackmanHarris4:
    return CosineSum(blackmanHarris4, angle);
  case WindowFlatTop:
    return CosineSum(flatTop, angle);
  case WindowHannSquared: {
    const double hann = 0.5 - 0.5 * std::cos(angle);
    return hann * hann;
  }
  case WindowSinc:
    return Sinc((i - count * 0.5) / std::numbers::pi * 0.25);
  case WindowBlackmanHarris7:
    return CosineSum(blackmanHarris7, angle);
  default:
    return CosineSum(hamming, angle);
  }
}

} // namespace

std::vector<double> MakeWindow(int32_t count, int32_t shape, bool normalise) {
  if (count <= 0) return {};
  std::vector<double> values(count);
  // Kaiser codes are handled before the one-point case, so KaiserWindow's own rule gives their
  // single point.
  if (shape >= WindowKaiser4 && shape <= WindowKaiser8) {
    KaiserWindow(values.data(), count, KaiserBeta(shape), normalise);
    return values;
  }
  // For the other shapes, count - 1 would be 0 in WindowValue's divisions, so the one-point window
  // is set here.
  if (count == 1) {
    values[0] = 1.0;
    return values;
  }
  double sum = 0.0;
  for (int32_t i = 0; i < count; ++i) {
    values[i] = WindowValue(shape, i, count);
    sum += values[i];
  }
  if (normalise) {
    for (double& value : values) value /= sum;
  }
  return values;
}
