// The latency rule at the end of every accepted parameter change: some hosts
// are told of a latency of 0 at once, and which ones depends on the build.

#include "support/PluginWithEditor.h"

#include <gtest/gtest.h>

namespace {

#if defined(VANTO_BUILD_VST2)
constexpr bool kAbletonAtOnce = true;
#else
constexpr bool kAbletonAtOnce = false;
#endif

TEST(ParamChangeLatencyTest, SomeHostsAreToldOfZeroLatencyAtOnce) {
  const struct {
    const char* host; // product text; nullptr: not identified
    bool atOnce;
  } cases[] = {
      {"Fruity Wrapper", true},      {"Logic Pro X", true},      {"GarageBand", true},
      {"PreSonus Studio One", true}, {"Waveform", true},         {"SADiE", true},
      {"Live", kAbletonAtOnce},      {"Reaper", false},          {"Cubase", false},
      {"ProTools", false},           {"Unheard-of host", false}, {nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host ? c.host : "no host");
    PluginWithEditor fixture;
    RecordingPlugin& plugin = fixture.plugin;
    if (c.host) plugin.SetHost(c.host, 0);
    plugin.SetLatency(256);
    plugin.desiredLatency = 256;

    fixture.Change(kParamOutputVolume, -3.0, kHost);
    EXPECT_EQ(plugin.desiredLatency, 0);
    EXPECT_EQ(plugin.GetLatency(), c.atOnce ? 0 : 256);

    // An action code ends with the same rule; an ignored call does not.
    plugin.SetLatency(256);
    plugin.OnParamChange(ActionResetScale, kUI, -1);
    EXPECT_EQ(plugin.GetLatency(), c.atOnce ? 0 : 256);
    plugin.SetLatency(256);
    plugin.OnParamChange(kParamBypass, kDelegate, -1);
    EXPECT_EQ(plugin.GetLatency(), 256);
  }
}

} // namespace
