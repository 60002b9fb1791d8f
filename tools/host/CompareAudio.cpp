/*
 * Compares two rendered buffers sample by sample: CompareAudio fills an AudioDifference, and
 * DescribeDifference turns it into one line of words.
 */
#include "tools/host/CompareAudio.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

AudioDifference CompareAudio(const AudioBuffer& a, const AudioBuffer& b) {
  AudioDifference d;
  d.sameShape =
      a.sampleRate == b.sampleRate && a.NChannels() == b.NChannels() && a.NFrames() == b.NFrames();
  // When the rate, channel count or length differ, nothing is compared and bitForBit stays false.
  if (!d.sameShape) return d;
  d.bitForBit = true;
  for (size_t c = 0; c < a.channels.size(); ++c) {
    for (size_t n = 0; n < a.NFrames(); ++n) {
      const float x = a.channels[c][n];
      const float y = b.channels[c][n];
      // Bits are compared, not values, so 0.0 against -0.0 counts as a difference and two NaNs
      // with the same bits match.
      if (std::memcmp(&x, &y, sizeof x) == 0) continue;
      d.bitForBit = false;
      const double gap = std::isnan(x) || std::isnan(y)
                             ? std::numeric_limits<double>::infinity()
                             : std::fabs(static_cast<double>(x) - static_cast<double>(y));
      // The second test records the first difference whose gap is 0, such as 0.0 against -0.0, so
      // its place is still reported; after that, only a strictly larger gap moves it.
      if (gap > d.largest || (d.largest == 0.0 && gap == 0.0)) {
        d.largest = gap;
        d.channel = static_cast<int>(c);
        d.frame = n;
      }
    }
  }
  return d;
}

std::string DescribeDifference(const AudioDifference& d) {
  if (!d.sameShape) return "different rate, channel count or length";
  if (d.bitForBit) return "bit for bit";
  char text[160];
  // The channel is shown counting from 1, while the frame keeps counting from 0.
  std::snprintf(text, sizeof text, "largest difference %.3g at channel %d, frame %zu", d.largest,
                d.channel + 1, d.frame);
  return text;
}
