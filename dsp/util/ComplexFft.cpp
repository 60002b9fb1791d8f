#include "dsp/util/ComplexFft.h"

#include "dsp/util/TwiddleRecurrence.h"

#include <numbers>
#include <utility>

bool IsPowerOfTwo(int32_t n) {
  return n > 0 && (n & (n - 1)) == 0;
}

namespace {

// Reorders the points so that point i lands at the bit-reversed index of i.
void BitReversePermute(double* data, int32_t n) {
  int32_t reversed = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (reversed > i) {
      std::swap(data[2 * i], data[2 * reversed]);
      std::swap(data[2 * i + 1], data[2 * reversed + 1]);
    }
    // Add one to `reversed` counting from its top bit downwards.
    int32_t bit = n >> 1;
    while ((reversed & bit) != 0) {
      reversed ^= bit;
      bit >>= 1;
    }
    reversed ^= bit;
  }
}

} // namespace

void ComplexFft(double* data, int32_t n, int32_t sign) {
  if (data == nullptr || !IsPowerOfTwo(n)) return;
  BitReversePermute(data, n);

  // Danielson-Lanczos: each stage merges pairs of transforms of `half` points
  // into transforms of `span` points.
  for (int32_t half = 1; half < n; half *= 2) {
    const int32_t span = 2 * half;
    const TwiddleRecurrence step(sign * 2.0 * std::numbers::pi / span);
    double wr = 1.0;
    double wi = 0.0;
    for (int32_t m = 0; m < half; ++m) {
      for (int32_t i = m; i < n; i += span) {
        const int32_t j = i + half;
        const double tr = wr * data[2 * j] - wi * data[2 * j + 1];
        const double ti = wr * data[2 * j + 1] + wi * data[2 * j];
        data[2 * j] = data[2 * i] - tr;
        data[2 * j + 1] = data[2 * i + 1] - ti;
        data[2 * i] += tr;
        data[2 * i + 1] += ti;
      }
      step.Advance(wr, wi);
    }
  }

  if (sign == -1) {
    const double scale = 1.0 / n;
    for (int32_t i = 0; i < 2 * n; ++i) data[i] *= scale;
  }
}
