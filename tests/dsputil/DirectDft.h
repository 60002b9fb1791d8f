#pragma once

#include <complex>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

// Reference transform for the FFT tests, summed in long double with the angle
// reduced modulo n: X[k] = sum_j x[j] exp(sign * 2 pi i j k / n).
inline std::vector<std::complex<double>> DirectDft(const std::vector<std::complex<double>>& x,
                                                   int sign) {
  const int64_t n = static_cast<int64_t>(x.size());
  std::vector<std::complex<double>> result(n);
  for (int64_t k = 0; k < n; ++k) {
    std::complex<long double> sum = 0.0L;
    for (int64_t j = 0; j < n; ++j) {
      const long double angle = sign * 2.0L * std::numbers::pi_v<long double> * ((j * k) % n) / n;
      sum += std::complex<long double>(x[j].real(), x[j].imag()) *
             std::complex<long double>(std::cos(angle), std::sin(angle));
    }
    result[k] =
        std::complex<double>(static_cast<double>(sum.real()), static_cast<double>(sum.imag()));
  }
  return result;
}

inline std::vector<double> RandomValues(size_t count, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::vector<double> values(count);
  for (double& value : values) value = uniform(generator);
  return values;
}
