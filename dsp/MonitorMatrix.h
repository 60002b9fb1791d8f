#pragma once

#include <cstdint>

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

// Turns a processed pair into the pair the engineer monitors: the monitor mode
// picks what is heard (stereo, left, right, mid or side) and the placement
// where (as is, centred, left only, right only). The dry pair is blended in by
// mix; swap exchanges the two results. Unknown modes act as "Stereo", unknown
// placements as "Off".
void ApplyMonitorMode(double (&pair)[2], int32_t monitorMode, double dryLeft, double dryRight,
                      double wetLeft, double wetRight, double mix, int32_t monitorPlacement,
                      bool swap);
