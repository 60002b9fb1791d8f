#pragma once

#include <cstdint>

// Conversions of spectra between (re, im) and (magnitude, phase) pairs.
// `start`, `destinationStart` and `length` count pairs, not doubles. Source and
// destination may be the same buffer, also with overlapping ranges: the pairs
// are then taken in the order that reads each one before it is overwritten.

// (magnitude, phase) to (re, im): re = m cos(phase), im = m sin(phase).
void PolarToRect(const double* source, int32_t start, double* destination, int32_t destinationStart,
                 int32_t length);
// (re, im) to (magnitude, phase): m = sqrt(re^2 + im^2), phase = atan2(im, re).
void RectToPolar(const double* source, int32_t start, double* destination, int32_t destinationStart,
                 int32_t length);
