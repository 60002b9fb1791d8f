/*
 * Tests the channel buffer helpers: allocated channels start zeroed, clearing zeroes them again,
 * and copying writes each source channel into its destination at a frame offset. Channels whose
 * pointer is null on either side are passed over.
 */
#include "dsp/util/ChannelBuffers.h"

#include <gtest/gtest.h>

namespace {

TEST(ChannelBuffers, AllocatedChannelsStartAtZeroAndClearResetsThem) {
  double** buffers = AllocChannelBuffers(5, 3);
  for (int c = 0; c < 3; ++c) {
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(buffers[c][i], 0.0);
      // Writing 1 + i makes every sample nonzero, so the clear that follows has something to undo.
      buffers[c][i] = 1.0 + i;
    }
  }
  ClearChannelBuffers(buffers, 5, 3);
  for (int c = 0; c < 3; ++c) {
    for (int i = 0; i < 5; ++i) EXPECT_EQ(buffers[c][i], 0.0);
  }
  FreeChannelBuffers(buffers, 3);
}

TEST(ChannelBuffers, CopyWritesAtTheFrameOffsetAndSkipsNullChannels) {
  double left[] = {1, 2, 3};
  double right[] = {4, 5, 6};
  double third[] = {7, 8, 9};
  double* source[] = {left, nullptr, right, third};

  double outLeft[5] = {};
  double outMiddle[5] = {-1, -1, -1, -1, -1};
  double outRight[5] = {};
  double* destination[] = {outLeft, outMiddle, outRight, nullptr};

  // The arguments are 3 frames, 4 channels and offset 2. Each copied channel lands in indices 2 to
  // 4 of its five-sample destination, so indices 0 and 1 keep their zero start. Channel 1 has a
  // null source and channel 3 a null destination, so both are skipped.
  CopyChannelBuffers(source, destination, 3, 4, 2);
  const double expectedLeft[] = {0, 0, 1, 2, 3};
  const double expectedRight[] = {0, 0, 4, 5, 6};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(outLeft[i], expectedLeft[i]);
    EXPECT_EQ(outMiddle[i], -1); // null source channel: untouched
    EXPECT_EQ(outRight[i], expectedRight[i]);
  }

  double single[4] = {};
  // The single-channel form takes frames and then the offset: 3 samples are written from index 1,
  // and index 0 stays at zero.
  CopyChannelBuffer(third, single, 3, 1);
  const double expectedSingle[] = {0, 7, 8, 9};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(single[i], expectedSingle[i]);
}

} // namespace
