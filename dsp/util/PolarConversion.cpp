#include "dsp/util/PolarConversion.h"

#include <cmath>

namespace {

// Applies `convert` to every pair, from the end backwards when the buffers are
// the same and the destination lies after the source, so no pair is
// overwritten before it is read.
template <typename Convert>
void ConvertPairs(const double* source, int32_t start, double* destination,
                  int32_t destinationStart, int32_t length, Convert convert) {
  if (source == nullptr || destination == nullptr || length <= 0) return;
  auto convertPair = [&](int32_t i) {
    const double* in = source + 2 * (start + i);
    double* out = destination + 2 * (destinationStart + i);
    convert(in[0], in[1], out[0], out[1]);
  };
  if (source == destination && start < destinationStart) {
    for (int32_t i = length - 1; i >= 0; --i) convertPair(i);
  } else {
    for (int32_t i = 0; i < length; ++i) convertPair(i);
  }
}

} // namespace

void PolarToRect(const double* source, int32_t start, double* destination, int32_t destinationStart,
                 int32_t length) {
  ConvertPairs(source, start, destination, destinationStart, length,
               [](double magnitude, double phase, double& re, double& im) {
                 re = magnitude * std::cos(phase);
                 im = magnitude * std::sin(phase);
               });
}

void RectToPolar(const double* source, int32_t start, double* destination, int32_t destinationStart,
                 int32_t length) {
  ConvertPairs(source, start, destination, destinationStart, length,
               [](double re, double im, double& magnitude, double& phase) {
                 magnitude = std::sqrt(re * re + im * im);
                 phase = std::atan2(im, re);
               });
}
