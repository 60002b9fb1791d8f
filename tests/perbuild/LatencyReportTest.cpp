// The latency the plug-in reports: always 0, told to the host after a
// re-initialisation only when the host holds another value, never before the
// host is identified, and under Pro Tools taken over at the next block.

#include "support/PluginWithEditor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The host's set-up call with a rate and block size.
void ResetWith(RecordingPlugin& plugin, double rate, int blockSize) {
  plugin.SetSampleRate(rate);
  plugin.SetBlockSize(blockSize);
  plugin.ResetProcessing();
}

// One stereo block of 64 frames through the framework's block call.
void ProcessBlock(RecordingPlugin& plugin) {
  std::vector<float> in(64, 0.25f), out(64, 0.0f);
  float* inputs[2] = {in.data(), in.data()};
  float* outputs[2] = {out.data(), out.data()};
  plugin.SetChannelsConnected(2, 2);
  plugin.ProcessBuffers(inputs, 2, outputs, 2, 64);
}

class LatencyReportTest : public ::testing::Test, public PluginWithEditor {
protected:
  void ResetWith(double rate, int blockSize) { ::ResetWith(plugin, rate, blockSize); }
  // The host holds a latency that the plug-in once wanted.
  void HostHoldsLatency(int samples) {
    plugin.SetLatency(samples);
    plugin.desiredLatency = samples;
    plugin.latencyTold.clear();
  }
};

TEST_F(LatencyReportTest, AResetAtANewRateOrBlockSizeReportsZero) {
  plugin.SetHost("Reaper", 0);
  ResetWith(48000.0, 256);

  HostHoldsLatency(256);
  ResetWith(96000.0, 256);
  EXPECT_EQ(plugin.GetLatency(), 0);
  EXPECT_EQ(plugin.latencyTold, std::vector<int>{0});
  // What the plug-in wants is 0 too: the idle report does not bring 256 back.
  plugin.GetTimer().Fire();
  EXPECT_EQ(plugin.GetLatency(), 0);

  HostHoldsLatency(32);
  ResetWith(96000.0, 512); // a new block size alone
  EXPECT_EQ(plugin.GetLatency(), 0);
  EXPECT_EQ(plugin.latencyTold, std::vector<int>{0});

  // Unchanged rate and block size: no re-initialisation, nothing reported.
  HostHoldsLatency(32);
  ResetWith(96000.0, 512);
  EXPECT_EQ(plugin.GetLatency(), 32);
  EXPECT_TRUE(plugin.latencyTold.empty());

  // A host that already holds 0 is not told again.
  HostHoldsLatency(0);
  ResetWith(44100.0, 512);
  EXPECT_TRUE(plugin.latencyTold.empty());
}

TEST_F(LatencyReportTest, NothingIsReportedBeforeTheHostIsIdentified) {
  HostHoldsLatency(256);
  ResetWith(48000.0, 128);
  EXPECT_EQ(plugin.GetLatency(), 256);
  EXPECT_TRUE(plugin.latencyTold.empty());
  plugin.ReportLatency(16);
  EXPECT_EQ(plugin.GetLatency(), 256);
  EXPECT_TRUE(plugin.latencyTold.empty());

  plugin.SetHost("Reaper", 0);
  plugin.ReportLatency(16);
  EXPECT_EQ(plugin.GetLatency(), 16);
  EXPECT_EQ(plugin.latencyTold, std::vector<int>{16});
  plugin.latencyTold.clear();
  ResetWith(96000.0, 128);
  EXPECT_EQ(plugin.GetLatency(), 0);
  EXPECT_EQ(plugin.latencyTold, std::vector<int>{0});
}

TEST(LatencyAtTheBlock, OnlyProToolsTakesTheWantedLatencyAtTheNextBlock) {
  const struct {
    const char* host; // nullptr: not identified
    bool atBlock;
  } cases[] = {{"ProTools", true}, {"Reaper", false}, {nullptr, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host ? c.host : "no host");
    PluginWithEditor fixture;
    RecordingPlugin& p = fixture.plugin;
    if (c.host) p.SetHost(c.host, 0);
    ResetWith(p, 48000.0, 64);
    p.desiredLatency = 48;
    p.latencyTold.clear();

    ProcessBlock(p);
    EXPECT_EQ(p.GetLatency(), c.atBlock ? 48 : 0);
    EXPECT_EQ(p.latencyTold, c.atBlock ? std::vector<int>{48} : std::vector<int>{});

    // Once taken over, later blocks tell the host nothing more.
    ProcessBlock(p);
    EXPECT_EQ(p.latencyTold.size(), c.atBlock ? 1u : 0u);
  }
}

} // namespace
