#include "core/MonitorSettings.h"
#include "dsp/CrossoverMonitor.h"
#include "dsp/ProcessorSetup.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

// Each build reaches the swap its own way; every build must swap only in the
// "Stereo" processing mode and never while bypassed.
namespace {

struct SwapRun {
  std::vector<double> left, right, inLeft, inRight;
};

SwapRun RunBlocks(int mode, int swap, int bypass) {
  auto state = std::make_unique<MonitorProcessorState>();
  MonitorSettings settings;
  state->lastSampleRate = 48000.0;
  InitProcessorOnConstruction(*state, settings);
  settings.processingMode = mode;
  settings.swapLeftRight = swap;
  settings.bypass = bypass;
  settings.bandGain[1] = 0.0; // keep the bands audible, not the dry crossfade
  for (int k = 0; k < 5; ++k) settings.channelRoute[k] = 0;
  const int frames = 24000;
  std::vector<double> in0(frames), in1(frames), in2(frames), in3(frames), out0(frames),
      out1(frames);
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  for (int n = 0; n < frames; ++n) in0[n] = dist(rng), in1[n] = dist(rng);
  double* in[4] = {in0.data(), in1.data(), in2.data(), in3.data()};
  double* out[2] = {out0.data(), out1.data()};
  ProcessCrossoverMonitor(*state, settings, 0, in, out, frames, 2, 2);
  return {out0, out1, in0, in1};
}

TEST(MonitorSwap, OnlyInStereoModeAndNotWhileBypassed) {
  for (int mode = kModeStereo; mode <= kModeMultiChannel; ++mode) {
    for (int bypass : {0, 1}) {
      const SwapRun plain = RunBlocks(mode, 0, bypass);
      const SwapRun swapped = RunBlocks(mode, 1, bypass);
      const bool expectSwap = mode == kModeStereo && bypass == 0;
      for (int n = 23000; n < 24000; ++n) {
        ASSERT_EQ(swapped.left[n], expectSwap ? plain.right[n] : plain.left[n]) << mode;
        ASSERT_EQ(swapped.right[n], expectSwap ? plain.left[n] : plain.right[n]) << mode;
      }
      if (bypass) {
        EXPECT_EQ(swapped.left[23999], swapped.inLeft[23999]); // settled dry, unswapped
      } else {
        EXPECT_NE(plain.left[23999], plain.right[23999]); // so a swap would show
      }
    }
  }
}

} // namespace
