#include "dsp/util/RealFft.h"

#include "dsp/util/ComplexFft.h"
#include "dsp/util/TwiddleRecurrence.h"

#include <numbers>

namespace {

// Separates (forward) or recombines (inverse) the transforms of the even and
// odd samples that the half-length complex transform carries together. Bins k
// and n/2 - k are worked on as a pair; the DC, Nyquist and middle bins are
// left to the caller (the middle bin needs no change).
void SplitSpectrum(double* data, int32_t n, double c2, double theta) {
  const double c1 = 0.5;
  const TwiddleRecurrence step(theta);
  double wr = 1.0;
  double wi = 0.0;
  step.Advance(wr, wi);
  for (int32_t k = 1; k < n / 4; ++k) {
    const int32_t a = 2 * k;
    const int32_t b = n - 2 * k;
    const double h1r = c1 * (data[a] + data[b]);
    const double h1i = c1 * (data[a + 1] - data[b + 1]);
    const double h2r = -c2 * (data[a + 1] + data[b + 1]);
    const double h2i = c2 * (data[a] - data[b]);
    data[a] = h1r + wr * h2r - wi * h2i;
    data[a + 1] = h1i + wr * h2i + wi * h2r;
    data[b] = h1r - wr * h2r + wi * h2i;
    data[b + 1] = -h1i + wr * h2i + wi * h2r;
    step.Advance(wr, wi);
  }
}

} // namespace

void RealFft(double* data, int32_t n, int32_t sign) {
  if (data == nullptr || n < 2 || !IsPowerOfTwo(n) || (sign != 1 && sign != -1)) return;
  const int32_t points = n / 2;
  const double theta = std::numbers::pi / points;

  if (sign == 1) {
    ComplexFft(data, points, 1);
    SplitSpectrum(data, n, -0.5, theta);
    const double even = data[0];
    const double odd = data[1];
    data[0] = even + odd; // DC
    data[1] = 0.0;
    data[n] = even - odd; // Nyquist
    data[n + 1] = 0.0;
    return;
  }

  SplitSpectrum(data, n, 0.5, -theta);
  const double dc = data[0];
  const double nyquist = data[n];
  data[0] = (dc + nyquist) * 0.5;
  data[1] = (dc - nyquist) * 0.5;
  data[n] = 0.0;
  data[n + 1] = 0.0;
  ComplexFft(data, points, -1);
}
