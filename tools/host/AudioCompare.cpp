/*
 * Compares two planar renders sample by sample and reports the outcome as one line of text plus
 * counts. The rate, the frame count and the channel count are checked first, in that order, and
 * only the first mismatch is reported. Otherwise every channel of `a` is scanned against the same
 * channel of `b`. Bit-identical pairs pass, and so do silence-rule pairs, which are counted in
 * `silentZeros`. Every other pair counts as a difference and updates the first and largest
 * positions. The tolerance then decides whether those differences still count as the same.
 */
#include "tools/host/AudioCompare.h"

#include "framework/SilentChannel.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Compares bit patterns, not values: two NaNs with the same bits match, while +0 and -0 do not.
bool SameBits(float x, float y) {
  return std::memcmp(&x, &y, sizeof x) == 0;
}

// One sample written as zero by a layer's silence rule, the other kept.
bool SilenceZeroed(float x, float y) {
  const auto silent = [](float v) { return std::fabs(v) < static_cast<float>(kSilentBelow); };
  // Needs one side to be exactly zero and the other nonzero but below `kSilentBelow` in magnitude.
  // For example, x = 0 with y = -1e-30 qualifies only if 1e-30 is under the threshold. Two zeros
  // never reach here, because `SameBits` already accepted them.
  return (x == 0.0f && y != 0.0f && silent(y)) || (y == 0.0f && x != 0.0f && silent(x));
}

} // namespace

AudioComparison CompareAudio(const AudioBuffer& a, const AudioBuffer& b, double tolerance) {
  char line[384];
  AudioComparison result;
  // Only `a` having more channels fails the check; extra channels in `b` are never read.
  if (a.sampleRate != b.sampleRate) {
    std::snprintf(line, sizeof line, "differ: rates %g and %g Hz", a.sampleRate, b.sampleRate);
  } else if (a.NFrames() != b.NFrames()) {
    std::snprintf(line, sizeof line, "differ: %zu and %zu frames", a.NFrames(), b.NFrames());
  } else if (a.NChannels() > b.NChannels()) {
    std::snprintf(line, sizeof line, "differ: %d channels, only %d in the second file",
                  a.NChannels(), b.NChannels());
  } else {
    // The first difference in time, over all channels, and the largest.
    size_t differing = 0, firstFrame = a.NFrames(), largestFrame = 0;
    // `firstFrame` starts at `NFrames`, so the first real difference always replaces it. Channels
    // are the outer loop and the test is a strict `<`, so equal frames keep the lower channel.
    // Differences at channel 1 frame 10 and channel 2 frame 3 report channel 2, frame 3.
    int firstChannel = 0, largestChannel = 0;
    for (int c = 0; c < a.NChannels(); ++c)
      for (size_t n = 0; n < a.NFrames(); ++n) {
        const float x = a.channels[c][n], y = b.channels[c][n];
        if (SameBits(x, y)) {
          continue;
        } else if (SilenceZeroed(x, y)) {
          ++result.silentZeros;
          continue;
        }
        ++differing;
        if (n < firstFrame) {
          firstFrame = n;
          firstChannel = c;
        }
        // A NaN on either side gives an infinite gap, so the pair is the largest difference and
        // never falls within a tolerance.
        const double gap = std::isnan(x) || std::isnan(y)
                               ? std::numeric_limits<double>::infinity()
                               : std::fabs(static_cast<double>(x) - static_cast<double>(y));
        // `differing == 1` lets the first difference set `largest` even at gap 0. That case occurs
        // for +0 against -0.
        if (differing == 1 || gap > result.largest) {
          result.largest = gap;
          largestFrame = n;
          largestChannel = c;
        }
      }
    const size_t samples = a.NFrames() * static_cast<size_t>(a.NChannels());
    if (differing == 0) {
      result.same = true;
      // The returned length is where the silent-zero note is appended.
      const int n = std::snprintf(line, sizeof line, "same samples: %d channel%s of %zu frames",
                                  a.NChannels(), a.NChannels() == 1 ? "" : "s", a.NFrames());
      if (result.silentZeros > 0)
        std::snprintf(line + n, sizeof line - static_cast<size_t>(n),
                      ", %zu of them below -144 dBFS in one file and exact zeros (a block "
                      "written as silence) in the other",
                      result.silentZeros);
    } else if (tolerance > 0.0 && result.largest <= tolerance) {
      result.same = true;
      std::snprintf(line, sizeof line,
                    "within %g: %zu of %zu samples differ, by at most %.3g (frame %zu of "
                    "channel %d)",
                    tolerance, differing, samples, result.largest, largestFrame,
                    largestChannel + 1);
    } else {
      // Frames are reported from 0 and channels from 1.
      std::snprintf(line, sizeof line,
                    "differ: %zu of %zu samples, the first at frame %zu of channel %d (%.9g and "
                    "%.9g), the largest difference %.3g at frame %zu of channel %d",
                    differing, samples, firstFrame, firstChannel + 1,
                    a.channels[firstChannel][firstFrame], b.channels[firstChannel][firstFrame],
                    result.largest, largestFrame, largestChannel + 1);
    }
  }
  result.text = line;
  return result;
}
