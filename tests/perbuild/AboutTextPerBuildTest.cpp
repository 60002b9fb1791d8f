// The about text of each deliverable, line by line.

#include "editor/AboutBox.h"
#include "support/PluginWithEditor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// std::getline drops each line break, so a text ending in '\n' yields no empty last element and
// the 17 lines below count as 17; the empty lines between sections stay as "" elements.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The compiler's date, "Mmm dd yyyy" with a space-padded day, after the prefix.
bool IsCompilerDate(const std::string& line, const char* prefix) {
  // The date after the prefix is always 11 characters, e.g. "Build date: " followed by "Jan  5
  // 2024" or "Dec 31 2023".
  const size_t n = std::strlen(prefix);
  if (line.compare(0, n, prefix) != 0 || line.size() != n + 11) return false;
  const std::string date = line.substr(n);
  // strstr finds the three letters anywhere in the joined month names, so the offset must be a
  // multiple of 3; "anF" matches at offset 1 and is rejected.
  static const char* const kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const char* month = std::strstr(kMonths, date.substr(0, 3).c_str());
  if (month == nullptr || (month - kMonths) % 3 != 0 || date[3] != ' ') return false;
  int day = 0, year = 0;
  char end = 0;
  // The trailing %c must stay unfilled: a count of 2 means nothing followed the year. %2d skips
  // leading blanks, so a padded " 5" reads as 5.
  if (std::sscanf(date.c_str() + 4, "%2d %4d%c", &day, &year, &end) != 2) return false;
  // The padding decides the day's range. A blank at date[4] needs a one-digit day, and a digit
  // there needs 10 or more, so "Jan 05 2024" fails.
  return (date[4] == ' ' ? day < 10 : day >= 10) && day >= 1 && day <= 31 && year >= 2020;
}

// The compiler's time, "hh:mm:ss", after the prefix.
bool IsCompilerTime(const std::string& line, const char* prefix) {
  const size_t n = std::strlen(prefix);
  // "hh:mm:ss" is 8 characters; the exact length plus the colon positions below rule out forms
  // sscanf would also accept.
  if (line.compare(0, n, prefix) != 0 || line.size() != n + 8) return false;
  int h = 0, m = 0, sec = 0;
  char end = 0;
  return std::sscanf(line.c_str() + n, "%2d:%2d:%2d%c", &h, &m, &sec, &end) == 3 && h < 24 &&
         m < 60 && sec < 61 && line[n + 2] == ':' && line[n + 5] == ':';
}

// The two about-text lines that differ between deliverables.
struct BuildFacts {
  const char* format;
  const char* channels; // two connected of each, all channels of the layout
};

// Picked by the build define, so each deliverable's test expects only its own format and channel
// lines.
BuildFacts ThisBuild() {
#if defined(VANTO_BUILD_AAX)
  return {"Format: AAX x64 (INTEL, CAIRO, CPU)", "Channels: 2-2 (3-8)"};
#elif defined(VANTO_BUILD_VST3)
  return {"Format: VST3 x64 (INTEL, CAIRO, CPU)", "Channels: 2-2 (4-10)"};
#elif defined(VANTO_BUILD_STANDALONE)
  return {"Format: APP x64 (INTEL, CAIRO, CPU)", "Channels: 2-2 (4-10)"};
#elif defined(VANTO_BUILD_CLAP)
  return {"Format: CLAP x64 (INTEL, CAIRO, CPU)", "Channels: 2-2 (4-10)"};
#elif defined(VANTO_BUILD_VST2)
  return {"Format: VST2 x64 (INTEL, CAIRO, CPU)", "Channels: 2-2 (4-10)"};
#elif defined(VANTO_BUILD_LV2)
  return {"Format: LV2 x64 (INTEL, CAIRO, CPU)", "Channels: 2-2 (4-10)"};
#endif
}

class AboutTextTest : public ::testing::Test, public PluginWithEditor {};

TEST_F(AboutTextTest, ListsMakerBuildInterfaceHostAndSetUp) {
  plugin.SetHost("REAPER", 0);
  plugin.SetSampleRate(48000.0);
  plugin.SetBlockSize(256);
  plugin.SetChannelsConnected(2, 2);
  plugin.SetLatency(64);
  const std::string text = AboutText(plugin);
  const std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 17u) << text;
  EXPECT_EQ(lines[0], "Manufacturer: Marlowtone");
  EXPECT_EQ(lines[1], "Plugin name: VANTOnogpu");
  EXPECT_EQ(lines[2], "Version: 2.7.7");
  // The compiler's date and time of this deliverable's build.
  EXPECT_TRUE(IsCompilerDate(lines[3], "Build date: ")) << lines[3];
  EXPECT_TRUE(IsCompilerTime(lines[4], "Build time: ")) << lines[4];
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], ThisBuild().format);
  // SetHost was given "REAPER", but the about text shows the host as "Reaper".
  EXPECT_EQ(lines[7], "Host: Reaper");
  EXPECT_EQ(lines[8], ThisBuild().channels);
  // 64 samples at 48000 Hz is 1.333 ms, shown with one decimal as 1.3.
  EXPECT_EQ(lines[9], "Plugin delay: 64 smp (1.3 ms)");
  EXPECT_EQ(lines[10], "Sample Rate: 48000.00 Hz");
  EXPECT_EQ(lines[11], "Block Size: 256 smp");
  EXPECT_EQ(lines[12], "");
  EXPECT_EQ(lines[13], "Trademarks:");
  EXPECT_EQ(lines[14], "VST/VST3: Steinberg Media Technologies GmbH");
  EXPECT_EQ(lines[15], "AAX: Avid Technology Inc.");
  EXPECT_EQ(lines[16], "AU: Apple Inc.");
  // Every line ends in a line break, the last one too.
  EXPECT_EQ(text.back(), '\n');
}

// Delay in ms is latency over rate with one decimal: 100 at 96000 Hz is 1.04 ms, shown 1.0; 3 at
// 11025 Hz is 0.27 ms, shown 0.3.
TEST_F(AboutTextTest, NumbersOfTheSetUp) {
  const struct {
    double rate;
    int latency;
    const char* delay;
    const char* rateLine;
  } cases[] = {{44100.0, 0, "Plugin delay: 0 smp (0.0 ms)", "Sample Rate: 44100.00 Hz"},
               {96000.0, 100, "Plugin delay: 100 smp (1.0 ms)", "Sample Rate: 96000.00 Hz"},
               {11025.0, 3, "Plugin delay: 3 smp (0.3 ms)", "Sample Rate: 11025.00 Hz"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    plugin.SetSampleRate(c.rate);
    plugin.SetLatency(c.latency);
    const std::vector<std::string> lines = Lines(AboutText(plugin));
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[9], c.delay);
    EXPECT_EQ(lines[10], c.rateLine);
  }
  // No host identified yet.
  EXPECT_EQ(Lines(AboutText(plugin))[7], "Host: Unknown");
}

} // namespace
