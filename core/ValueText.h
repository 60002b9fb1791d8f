#pragma once

// The display text of one value of a parameter, such as "On" for 1 or
// "Mid/Sum" for 3. The text holds at most 31 characters and a terminator.
struct ValueText {
  static constexpr int kTextSize = 32;

  double value = 0.0;
  char text[kTextSize] = {};
};
