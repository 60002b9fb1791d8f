/*
 * Builds a Kaiser window from a power-series Bessel I0. Each point's I0 value is divided by
 * I0(beta), so the centre point, where t is 0, comes out as exactly 1. The same pass keeps a
 * running sum, which the optional normalisation then uses.
 */
#include "dsp/util/KaiserWindow.h"

#include <cmath>

double BesselI0(double y) {
  const double halfY = 0.5 * y;
  double sum = 1.0;
  double root = 1.0; // (y/2)^k / k!
  for (int k = 1;; ++k) {
    // Each step turns (y/2)^(k-1)/(k-1)! into (y/2)^k/k! with one multiply, so no factorial or
    // power is ever computed; squaring it gives the k-th series term.
    root *= halfY / k;
    const double term = root * root;
    // The loop stops at the first term below 1e-21 of the sum so far, and that term is never
    // added; for y = 0 the first term is 0 and the result is 1.
    if (term < 1e-21 * sum) break;
    sum += term;
  }
  return sum;
}

void KaiserWindow(double* values, int32_t count, double beta, bool normalise) {
  if (values == nullptr || count <= 0) return;
  if (count == 1) {
    values[0] = 1.0;
    return;
  }
  // At least two points reach here, so count - 1 is at least 1.
  const double scale = 1.0 / (count - 1);
  const double denominator = BesselI0(beta);
  double sum = 0.0;
  for (int32_t i = 0; i < count; ++i) {
    // Example: count = 5 gives scale 0.25 and count/2 = 2, so i = 0..4 gives t = -0.5, -0.25, 0,
    // 0.25, 0.5.
    const double t = (i - count / 2) * scale;
    values[i] = BesselI0(beta * std::sqrt(1.0 - t * t)) / denominator;
    sum += values[i];
  }
  if (normalise) {
    for (int32_t i = 0; i < count; ++i) values[i] /= sum;
  }
}
