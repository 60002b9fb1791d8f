#pragma once

#include "dsp/Biquad.h"

#include <cmath>
#include <complex>
#include <utility>
#include <vector>

// Frequency-domain helpers for the filter tests.

// Response of a section's normalised coefficients at frequency f.
inline std::complex<double> SectionResponse(const BiquadSection& s, double f, double fs) {
  const std::complex<double> z1 = std::polar(1.0, -2.0 * M_PI * f / fs);
  const std::complex<double> z2 = z1 * z1;
  return (s.b0 + s.b1 * z1 + s.b2 * z2) / (1.0 + s.a1 * z1 + s.a2 * z2);
}

inline double ToDb(double magnitude) {
  return 20.0 * std::log10(magnitude);
}

// Discrete-time Fourier transform of a finite sequence at one frequency.
inline std::complex<double> Dtft(const std::vector<double>& x, double f, double fs) {
  std::complex<double> sum = 0.0;
  const double w = 2.0 * M_PI * f / fs;
  for (size_t n = 0; n < x.size(); ++n) sum += x[n] * std::polar(1.0, -w * static_cast<double>(n));
  return sum;
}

// In-place radix-2 FFT; the size must be a power of two.
inline void Fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    for (size_t i = 0; i < n; i += len) {
      for (size_t k = 0; k < len / 2; ++k) {
        // Twiddles computed directly (not by recurrence) to keep the error small.
        const std::complex<double> w = std::polar(1.0, -2.0 * M_PI * k / len);
        const std::complex<double> u = a[i + k];
        const std::complex<double> v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

// Magnitudes of the FFT of a real sequence, bins 0 to n/2.
inline std::vector<double> MagnitudeSpectrum(const std::vector<double>& x) {
  std::vector<std::complex<double>> a(x.begin(), x.end());
  Fft(a);
  std::vector<double> mag(a.size() / 2 + 1);
  for (size_t k = 0; k < mag.size(); ++k) mag[k] = std::abs(a[k]);
  return mag;
}
