#pragma once

#include <cstdint>
#include <vector>

// Shape codes of MakeWindow. Any code not listed here, 0 included, gives the
// Hamming window.
enum WindowShape : int32_t {
  WindowHamming = 0,
  WindowBlackman = 1,
  WindowKaiser4 = 2,
  WindowKaiser5 = 3,
  WindowKaiser6 = 4,
  WindowKaiser8 = 5,
  WindowRectangular = 6,
  WindowHann = 7,
  WindowTriangular = 8,
  WindowBlackmanHarris4 = 9,
  WindowFlatTop = 10,
  WindowHannSquared = 11,
  WindowSinc = 12,
  WindowBlackmanHarris7 = 13,
};

// A window of `count` values of the given shape code. The cosine shapes use
// the angle step 2*pi / (count - 1); a one-point window is 1 whatever the
// shape. With `normalise` set the values are divided by their sum.
std::vector<double> MakeWindow(int32_t count, int32_t shape, bool normalise);
