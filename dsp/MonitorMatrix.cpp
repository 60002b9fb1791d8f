/*
 * Maps a wet pair and a dry pair through the monitor matrix by mode and placement, blends the two
 * by mix and can swap the result. The file-local MapPair does the mapping of one pair, and
 * ApplyMonitorMode calls it once for the wet pair and once for the dry pair with the same
 * settings.
 */
#include "dsp/MonitorMatrix.h"

#include <utility>

namespace {

struct Pair {
  double u, v;
};

// The mapping of one pair (x, y) by mode and placement.
Pair MapPair(int32_t mode, int32_t placement, double x, double y) {
  const bool centre = placement == kPlacementCenter;
  const bool left = placement == kPlacementLeft;
  const bool right = placement == kPlacementRight;
  switch (mode) {
  case kMonitorLeft:
    if (centre) return {x, x};
    if (right) return {0.0, x};
    return {x, 0.0}; // "Off" and "Left"
  case kMonitorRight:
    if (centre) return {y, y};
    if (left) return {y, 0.0};
    return {0.0, y}; // "Off" and "Right"
  case kMonitorMidSum: {
    const double m = (x + y) * 0.5;
    if (left) return {m, 0.0};
    if (right) return {0.0, m};
    return {m, m};
  }
  case kMonitorSideDiff: {
    // With x = 1 and y = 0.2, the side is 0.4, so "Off" gives {0.4, -0.4} and "Center" gives {0.4,
    // 0.4}.
    const double d = (x - y) * 0.5;
    if (centre) return {d, d};
    if (left) return {d, 0.0};
    if (right) return {0.0, d};
    return {d, -d}; // "Off": opposite polarity on the two sides
  }
  default:
    return {x, y};
  }
}

} // namespace

void ApplyMonitorMode(double (&pair)[2], int32_t monitorMode, double dryLeft, double dryRight,
                      double wetLeft, double wetRight, double mix, int32_t monitorPlacement,
                      bool swap) {
  const Pair wet = MapPair(monitorMode, monitorPlacement, wetLeft, wetRight);
  const Pair dry = MapPair(monitorMode, monitorPlacement, dryLeft, dryRight);
  // With mix 0 only the wet mapping is heard and with mix 1 only the dry; with mix 0.25, wet.u = 1
  // and dry.u = 0 give 0.75.
  pair[0] = (1.0 - mix) * wet.u + mix * dry.u;
  pair[1] = (1.0 - mix) * wet.v + mix * dry.v;
  if (swap) std::swap(pair[0], pair[1]);
}
