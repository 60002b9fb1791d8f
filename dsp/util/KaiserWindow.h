#pragma once

#include <cstdint>

// Modified Bessel function of the first kind, order 0, by its power series
// sum_k ((y/2)^k / k!)^2, summed until a term falls below 1e-21 of the sum.
double BesselI0(double y);

// Fills `count` values with a Kaiser window of the given beta:
// w[i] = I0(beta * sqrt(1 - t^2)) / I0(beta), t = (i - count/2) / (count - 1),
// count/2 in integer division. A one-point window is 1. With `normalise` set
// the values are divided by their sum.
void KaiserWindow(double* values, int32_t count, double beta, bool normalise);
