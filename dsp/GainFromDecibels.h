#pragma once

#include <cmath>

// The linear gain of a level in dB, exp(dB x ln(10) / 20); 0 at and below -144 dB.
inline double GainFromDecibels(double db) {
  constexpr double kLn10Over20 = 0.11512925464970228;
  return db > -144.0 ? std::exp(db * kLn10Over20) : 0.0;
}
