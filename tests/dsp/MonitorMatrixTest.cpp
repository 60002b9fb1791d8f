/*
 * Tests ApplyMonitorMode, which maps a wet pair and a dry pair through a monitor mode, a placement
 * and an optional left/right swap into two output samples, blending in the mapped dry pair by a
 * mix fraction.
 */
#include "dsp/MonitorMatrix.h"

#include <gtest/gtest.h>

namespace {

constexpr double x = 0.8, y = -0.2; // wet pair
// For this pair m = 0.3 and d = 0.5.
constexpr double m = (x + y) * 0.5, d = (x - y) * 0.5;

// u and v are the expected left and right outputs without swap.
struct MatrixCase {
  int mode, placement;
  double u, v;
};

TEST(MonitorMatrix, EveryModeAndPlacement) {
  const MatrixCase cases[] = {
      {kMonitorStereo, kPlacementOff, x, y},
      {kMonitorStereo, kPlacementCenter, x, y},
      {kMonitorStereo, kPlacementLeft, x, y},
      {kMonitorStereo, kPlacementRight, x, y},
      {kMonitorLeft, kPlacementOff, x, 0},
      {kMonitorLeft, kPlacementCenter, x, x},
      {kMonitorLeft, kPlacementLeft, x, 0},
      {kMonitorLeft, kPlacementRight, 0, x},
      {kMonitorRight, kPlacementOff, 0, y},
      {kMonitorRight, kPlacementCenter, y, y},
      {kMonitorRight, kPlacementLeft, y, 0},
      {kMonitorRight, kPlacementRight, 0, y},
      {kMonitorMidSum, kPlacementOff, m, m},
      {kMonitorMidSum, kPlacementCenter, m, m},
      {kMonitorMidSum, kPlacementLeft, m, 0},
      {kMonitorMidSum, kPlacementRight, 0, m},
      {kMonitorSideDiff, kPlacementOff, d, -d},
      {kMonitorSideDiff, kPlacementCenter, d, d},
      {kMonitorSideDiff, kPlacementLeft, d, 0},
      {kMonitorSideDiff, kPlacementRight, 0, d},
      // Unknown placements act as "Off", unknown modes as "Stereo".
      {kMonitorSideDiff, 7, d, -d},
      {kMonitorLeft, -1, x, 0},
      {9, kPlacementRight, x, y},
      {-2, kPlacementCenter, x, y},
  };
  for (const MatrixCase& c : cases) {
    for (bool swap : {false, true}) {
      // Filled in advance so that a slot the function leaves unwritten would fail the check.
      double pair[2] = {123.0, 456.0};
      // The dry pair is carried with mix 0 and must not leak in.
      ApplyMonitorMode(pair, c.mode, 5.0, -7.0, x, y, 0.0, c.placement, swap);
      // Swapping only exchanges the two expected outputs.
      EXPECT_EQ(pair[0], swap ? c.v : c.u) << c.mode << "/" << c.placement << " swap " << swap;
      EXPECT_EQ(pair[1], swap ? c.u : c.v) << c.mode << "/" << c.placement << " swap " << swap;
    }
  }
}

TEST(MonitorMatrix, MixBlendsTheMappedDryPair) {
  double pair[2];
  // Mid of dry (0.4, 0.2) is 0.3, of wet (x, y) is m; a quarter of dry.
  ApplyMonitorMode(pair, kMonitorMidSum, 0.4, 0.2, x, y, 0.25, kPlacementLeft, false);
  // The dry mid, (0.4 + 0.2) / 2 = 0.3, happens to equal m, so the blend is 0.3.
  EXPECT_DOUBLE_EQ(pair[0], 0.75 * m + 0.25 * 0.3);
  EXPECT_EQ(pair[1], 0.0);
  // Mix 1 leaves only the dry pair, here swapped.
  ApplyMonitorMode(pair, kMonitorStereo, 0.4, 0.2, x, y, 1.0, kPlacementOff, true);
  EXPECT_DOUBLE_EQ(pair[0], 0.2);
  EXPECT_DOUBLE_EQ(pair[1], 0.4);
}

TEST(MonitorMatrix, MonoInputHasNoSide) {
  for (int placement = 0; placement < 4; ++placement) {
    double pair[2] = {1.0, 1.0};
    // Equal left and right have zero side, whatever the placement.
    ApplyMonitorMode(pair, kMonitorSideDiff, 0.0, 0.0, 0.6, 0.6, 0.0, placement, false);
    EXPECT_EQ(pair[0], 0.0);
    EXPECT_EQ(pair[1], 0.0);
  }
}

} // namespace
