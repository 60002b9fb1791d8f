#include "dsp/ProcessorRequests.h"

#include "dsp/BankCompare.h"
#include "dsp/MonitorRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace {

TEST(ProcessorRequests, BankRedesignWaitsForTheProcessorAndUsesCurrentSettings) {
  auto rig = std::make_unique<MonitorRig>(48000.0);
  rig->hostId = kHostIdProTools; // no glides: only the request can redesign
  rig->Settle(10);
  const auto before = std::make_unique<CrossoverBank>(rig->state.bankLeft);
  rig->settings.filterSlope = 1;
  RequestBankRedesign(rig->state);
  EXPECT_TRUE(SameBankCoefficients(rig->state.bankLeft, *before)); // not from this thread
  rig->settings.crossoverHz[3] = 12000.0; // changed after the request: still taken
  ApplyRequestsNow(rig->state, rig->settings);
  const double hz[4] = {200, 700, 2500, 12000};
  EXPECT_TRUE(DesignedAs(rig->state.bankLeft, hz, 1, 48000.0));
  EXPECT_TRUE(DesignedAs(rig->state.bankRight, hz, 1, 48000.0));
  EXPECT_EQ(rig->state.requests.pending.load(), 0u);
  // The record of the design follows, so later glides skip only what is current.
  const CrossoverDesignRecord& record = rig->state.bankDesign;
  EXPECT_TRUE(record.valid);
  EXPECT_EQ(record.order, 1);
  EXPECT_EQ(record.hz[3], 12000.0);
}

// Restarting the ramp the direct way, as if the handler could touch it.
void DirectRestart(LinearRamp& ramp, double target) {
  if (target == ramp.target) return;
  ramp.start = ramp.current;
  ramp.target = target;
  ramp.counter = 0;
}

// Several requests between two samples end as the same restarts made one by one.
TEST(ProcessorRequests, DimRequestsBetweenSamplesActAsDirectRestarts) {
  const std::vector<std::vector<double>> sequences = {{0.5}, {0.5, 0.5},        {0.5, 1.0},
                                                      {1.0}, {0.25, 0.5, 0.25}, {0.5, 0.3, 0.5}};
  for (const auto& seq : sequences) {
    auto rig = std::make_unique<MonitorRig>(48000.0);
    RequestDimTarget(rig->state, 0.5);
    rig->Settle(5000); // mid-ramp toward 0.5
    LinearRamp direct = rig->state.dimRamp;
    for (double t : seq) {
      RequestDimTarget(rig->state, t);
      DirectRestart(direct, t);
    }
    ApplyRequestsNow(rig->state, rig->settings);
    const LinearRamp& ramp = rig->state.dimRamp;
    EXPECT_EQ(ramp.target, direct.target);
    EXPECT_EQ(ramp.start, direct.start);
    EXPECT_EQ(ramp.counter, direct.counter);
    EXPECT_EQ(ramp.current, direct.current);
  }
}

// The handler's thread writes settings and leaves requests while blocks run.
// Afterwards the state is what the last settings and requests ask for. Run
// under the thread sanitizer this also shows the hand-over is free of races.
TEST(ProcessorRequests, HandlerThreadAndBlocksRunTogether) {
  auto rig = std::make_unique<MonitorRig>(48000.0);
  rig->Noise(64, 1);
  std::atomic<int> blocks{0};
  std::atomic<bool> done{false};
  std::thread handler([&] {
    // Keep changing things until the processor has run a good many blocks meanwhile.
    for (int i = 0; blocks < 50 || i < 2000; ++i) {
      rig->settings.filterSlope = i % 2;
      rig->settings.crossoverHz[1] = 600.0 + i % 50;
      RequestBankRedesign(rig->state);
      RequestDimTarget(rig->state, (i % 7) / 7.0);
      std::this_thread::yield();
    }
    rig->settings.filterSlope = 1;
    rig->settings.crossoverHz[1] = 640.0;
    RequestBankRedesign(rig->state);
    RequestDimTarget(rig->state, 0.125);
    done = true;
  });
  double* inputs[4] = {rig->in[0].data(), rig->in[1].data(), rig->in[2].data(), rig->in[3].data()};
  std::vector<double> out0(64), out1(64);
  double* outputs[2] = {out0.data(), out1.data()};
  while (!done) {
    ProcessCrossoverMonitor(rig->state, rig->settings, kHostIdProTools, inputs, outputs, 64, 2, 2);
    ++blocks;
    for (double v : out0) ASSERT_TRUE(std::isfinite(v));
  }
  handler.join();
  ProcessCrossoverMonitor(rig->state, rig->settings, kHostIdProTools, inputs, outputs, 64, 2, 2);
  const double hz[4] = {200, 640, 2500, 8000};
  EXPECT_TRUE(DesignedAs(rig->state.bankLeft, hz, 1, 48000.0));
  EXPECT_TRUE(DesignedAs(rig->state.bankRight, hz, 1, 48000.0));
  EXPECT_EQ(rig->state.dimRamp.target, 0.125);
  EXPECT_GE(blocks, 50);
}

} // namespace
