#include "framework/standalone/RateNote.h"

#include <cmath>
#include <cstdio>

namespace {

// The rates the plug-in is made for; the other layers refuse rates outside
// them where their host can be refused one.
constexpr double kMinRate = 8000.0;
constexpr double kMaxRate = 384000.0;

} // namespace

std::string RateNote(double rate) {
  if (rate >= kMinRate && rate <= kMaxRate) return "";
  char text[240];
  std::snprintf(text, sizeof text,
                "the JACK server runs at %.0f Hz, outside the 8 to 384 kHz the monitor is made "
                "for; it runs at that rate all the same, a crossover acting at no more than 49%% "
                "of it",
                std::round(rate));
  return text;
}
