#pragma once

#include <cstdint>
#include <utility>

// "Monitor Mode" choices.
enum MonitorMode : int32_t {
  kMonitorStereo = 0,
  kMonitorLeft = 1,
  kMonitorRight = 2,
  kMonitorMidSum = 3,
  kMonitorSideDiff = 4
};

// "Monitor Placement" choices.
enum MonitorPlacement : int32_t {
  kPlacementOff = 0,
  kPlacementCenter = 1,
  kPlacementLeft = 2,
  kPlacementRight = 3
};

struct MonitorPair {
  double u, v;
};

// The mapping of one pair (x, y) by mode and placement.
inline MonitorPair MapMonitorPair(int32_t mode, int32_t placement, double x, double y) {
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

// Turns a processed pair into the pair the engineer monitors: the monitor mode
// picks what is heard (stereo, left, right, mid or side) and the placement
// where (as is, centred, left only, right only). The dry pair is blended in by
// mix; swap exchanges the two results. Unknown modes act as "Stereo", unknown
// placements as "Off".
inline void ApplyMonitorMode(double (&pair)[2], int32_t monitorMode, double dryLeft,
                             double dryRight, double wetLeft, double wetRight, double mix,
                             int32_t monitorPlacement, bool swap) {
  const MonitorPair wet = MapMonitorPair(monitorMode, monitorPlacement, wetLeft, wetRight);
  const MonitorPair dry = MapMonitorPair(monitorMode, monitorPlacement, dryLeft, dryRight);
  pair[0] = (1.0 - mix) * wet.u + mix * dry.u;
  pair[1] = (1.0 - mix) * wet.v + mix * dry.v;
  if (swap) std::swap(pair[0], pair[1]);
}
