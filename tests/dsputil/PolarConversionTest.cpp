/*
 * Tests the conversions between interleaved rectangular (re, im) pairs and polar (magnitude,
 * angle) pairs. It checks known values both ways, start arguments counted in pairs, in-place use
 * with overlapping source and destination ranges, and a round trip on random data.
 */
#include "dsp/util/PolarConversion.h"

#include "DirectDft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using Conversion = void (*)(const double*, int32_t, double*, int32_t, int32_t);

TEST(PolarConversion, KnownPairsConvertBothWays) {
  // Four pairs: 3+4i, -1, zero and -2i. The expected angles follow atan2, so -1 gives pi, -2i
  // gives -pi/2 and zero gives angle 0.
  const double rect[] = {3.0, 4.0, -1.0, 0.0, 0.0, 0.0, 0.0, -2.0};
  double polar[8];
  RectToPolar(rect, 0, polar, 0, 4);
  const double expectedPolar[] = {5.0, std::atan2(4.0, 3.0), 1.0, std::numbers::pi, 0.0, 0.0,
                                  2.0, -std::numbers::pi / 2};
  for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(polar[i], expectedPolar[i]) << i;

  double back[8];
  PolarToRect(polar, 0, back, 0, 4);
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(back[i], rect[i], 1e-15) << i;
}

TEST(PolarConversion, StartsCountPairsInSourceAndDestination) {
  const double polar[] = {9.0, 9.0, 2.0, 0.0, 1.0, std::numbers::pi / 2};
  double rect[] = {-7, -7, -7, -7, -7, -7, -7, -7};
  // Source start 1 skips the 9, 9 pair, and destination start 2 writes doubles 4 to 7. (2, 0)
  // becomes 2+0i and (1, pi/2) becomes about 0+1i.
  PolarToRect(polar, 1, rect, 2, 2);
  EXPECT_EQ(rect[0], -7);
  EXPECT_EQ(rect[3], -7);
  EXPECT_NEAR(rect[4], 2.0, 1e-15);
  EXPECT_NEAR(rect[5], 0.0, 1e-15);
  EXPECT_NEAR(rect[6], 0.0, 1e-15);
  EXPECT_NEAR(rect[7], 1.0, 1e-15);
}

// In place with overlapping ranges, every pair must be read before it is
// overwritten: the result equals a conversion from an untouched copy.
TEST(PolarConversion, OverlappingRangesInOneBufferConvertLikeSeparateBuffers) {
  struct Case {
    int32_t start;
    int32_t destinationStart;
  };
  // The destination start lies ahead of, behind or equal to the source start, by one pair and by
  // several.
  const Case cases[] = {{0, 1}, {0, 3}, {1, 0}, {3, 0}, {2, 2}};
  const std::pair<const char*, Conversion> conversions[] = {{"PolarToRect", PolarToRect},
                                                            {"RectToPolar", RectToPolar}};
  // 8 pairs in the buffer with 5 converted, so ranges such as 0 to 4 and 3 to 7 overlap yet stay
  // in bounds.
  constexpr int32_t pairs = 8;
  constexpr int32_t length = 5;
  for (const auto& [name, convert] : conversions) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << name << " " << c.start << " -> " << c.destinationStart);
      const std::vector<double> original = RandomValues(2 * pairs, 11);
      std::vector<double> expected = original;
      // The reference reads from original and writes into a separate copy, so no read sees an
      // already converted pair.
      convert(original.data(), c.start, expected.data(), c.destinationStart, length);

      std::vector<double> buffer = original;
      convert(buffer.data(), c.start, buffer.data(), c.destinationStart, length);
      EXPECT_EQ(buffer, expected);
    }
  }
}

TEST(PolarConversion, RandomSpectraRoundTrip) {
  const std::vector<double> rect = RandomValues(64, 5);
  std::vector<double> data = rect;
  RectToPolar(data.data(), 0, data.data(), 0, 32);
  // Magnitudes sit at even indices and must never be negative.
  for (int i = 0; i < 32; ++i) EXPECT_GE(data[2 * i], 0.0);
  PolarToRect(data.data(), 0, data.data(), 0, 32);
  for (int i = 0; i < 64; ++i) EXPECT_NEAR(data[i], rect[i], 1e-15);
}

} // namespace
