#pragma once

#include <cstdint>

// In-place FFT of n real values, n a power of two and at least 2; `data` must
// hold n + 2 doubles.
//
// sign +1: the n real values become the spectrum bins k = 0 .. n/2 as
// (re, im) pairs, X[k] = sum_j x[j] * exp(+2*pi*i*j*k/n), the same convention
// as ComplexFft; the imaginary parts of the DC and Nyquist bins are 0.
// sign -1: the spectrum of n/2 + 1 bins becomes the n real values again,
// scaled so that forward then inverse returns the input; the last two doubles
// are left at 0.
// Any other sign or size leaves the data unchanged.
void RealFft(double* data, int32_t n, int32_t sign);
