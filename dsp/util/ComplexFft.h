#pragma once

#include <cstdint>

// In-place radix-2 FFT of n complex points stored as interleaved (re, im)
// pairs, so `data` holds 2n doubles. n must be a power of two; any other n
// leaves the data unchanged.
//
// sign +1 computes X[k] = sum_j x[j] * exp(+2*pi*i*j*k/n) (the forward
// transform of this library); sign -1 computes the opposite exponent and then
// scales by 1/n, so a forward transform followed by an inverse returns the
// input. Any other sign scales the angle likewise but leaves the result unscaled.
void ComplexFft(double* data, int32_t n, int32_t sign);

// True for 1, 2, 4, 8, ...
bool IsPowerOfTwo(int32_t n);
