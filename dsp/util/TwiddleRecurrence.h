#pragma once

#include <cmath>

// Steps a twiddle factor w by a fixed angle theta without a sine or cosine per
// step: w <- w + w*alpha + i*w*beta, alpha = -2 sin^2(theta/2), beta = sin(theta).
// Written this way the small correction is added to w, which keeps the
// rounding drift far below that of multiplying by e^(i*theta) each time.
class TwiddleRecurrence {
public:
  explicit TwiddleRecurrence(double theta) {
    const double halfSine = std::sin(0.5 * theta);
    alpha = -2.0 * halfSine * halfSine;
    beta = std::sin(theta);
  }

  void Advance(double& re, double& im) const {
    const double oldRe = re;
    re = re + re * alpha - im * beta;
    im = im + im * alpha + oldRe * beta;
  }

private:
  double alpha;
  double beta;
};
