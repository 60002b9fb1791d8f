#pragma once

#include <cstdint>
#include <cstdlib>

// Tells a double click from two clicks: the second press of the same button
// within the interval of the first (kMaxIntervalMs unless the window system
// has a setting of its own) and at most kMaxDistance pixels from it on either
// axis. A third press starts over, so that three quick clicks are a double
// click and a click.
class DoubleClickDetector {
public:
  static constexpr uint32_t kMaxIntervalMs = 400;
  static constexpr int kMaxDistance = 4;

  explicit DoubleClickDetector(uint32_t intervalMs = kMaxIntervalMs) : intervalMs(intervalMs) {}

  // A press at a time of the window system (ms) and pixel position; true
  // when it completes a double click.
  bool Press(int button, uint32_t timeMs, int x, int y) {
    const bool twice = armed && button == lastButton &&
                       static_cast<uint32_t>(timeMs - lastTimeMs) <= intervalMs &&
                       std::abs(x - lastX) <= kMaxDistance && std::abs(y - lastY) <= kMaxDistance;
    armed = !twice;
    lastButton = button;
    lastTimeMs = timeMs;
    lastX = x;
    lastY = y;
    return twice;
  }

private:
  uint32_t intervalMs;
  bool armed = false;
  int lastButton = 0;
  uint32_t lastTimeMs = 0;
  int lastX = 0;
  int lastY = 0;
};
