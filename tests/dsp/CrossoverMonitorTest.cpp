/*
 * Tests the crossover monitor end to end by driving a MonitorRig. Each test changes
 * MonitorSettings, lets the smoothers, glides and ramps settle with noise or constant blocks, then
 * runs a short block and compares the outputs with values it rebuilds itself. Many tests copy
 * bankLeft and bankRight right after settling and feed those copies the same input samples through
 * SplitBands, so the reference continues from the same filter history as the processor. Smoothed
 * quantities are read back from the state, not from the settings, so the checks also hold while a
 * fade is still moving.
 */
#include "dsp/CrossoverMonitor.h"

#include "dsp/BankCompare.h"
#include "dsp/MonitorMatrix.h"
#include "dsp/MonitorRig.h"
#include "dsp/ProcessorRequests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

namespace {

// Sample rate of every rig built by MakeRig unless a test passes another; the DesignedAs checks
// compare against it as well.
constexpr double kFs = 48000.0;
constexpr int kHalfSecond = 24000; // every 10 ms and 100 ms crossfade has settled exactly

// Allocates the rig on the heap; its constructor initialises at 44.1 kHz and then resets to fs, so
// every rig has already been through one reinitialisation.
std::unique_ptr<MonitorRig> MakeRig(double fs = kFs) {
  return std::make_unique<MonitorRig>(fs);
}

// Only sets the targets; the processor reaches them through bandGainSmoothers, so a Settle is
// needed before the gains show in the output.
void SetBandGains(MonitorSettings& s, const std::array<double, 5>& gains) {
  for (int k = 0; k < 5; ++k) s.bandGain[k] = gains[k];
}

// Uses the smoother states rather than the settings, so it matches what the processor applied even
// if a gain has not fully arrived.
double WeightedBandSum(const CrossoverBank& bank, const MonitorProcessorState& s) {
  double sum = 0.0;
  for (int k = 0; k < 5; ++k) sum += s.bandGainSmoothers[k].state * bank.bandOut[k];
  return sum;
}

// Unweighted sum, for the bank whose output ignores the band gains in the single-side and mid/side
// modes.
double BandSum(const CrossoverBank& bank) {
  double sum = 0.0;
  for (double b : bank.bandOut) sum += b;
  return sum;
}

// Pins the mapping from input count, output count and side-chain flag to four channel indices; for
// example 3 inputs, 1 output with the side chain gives main 0/0 and side chain 1/2, while 5 inputs
// and 2 outputs without it reads channel 0 everywhere.
TEST(CrossoverMonitor, SourceSelectionTable) {
  const struct {
    int nIn, nOut;
    bool sideChain;
    InputSources expected;
  } rows[] = {
      {1, 1, false, {0, 0, 0, 0}}, {1, 2, false, {0, 0, 0, 0}}, {1, 8, false, {0, 0, 0, 0}},
      {2, 1, false, {0, 0, 0, 0}}, {2, 2, false, {0, 1, 0, 1}}, {2, 10, false, {0, 1, 0, 1}},
      {3, 1, false, {0, 0, 0, 0}}, {3, 2, false, {0, 1, 0, 1}}, {4, 1, false, {0, 0, 0, 0}},
      {4, 6, false, {0, 1, 0, 1}}, {5, 2, false, {0, 0, 0, 0}}, {7, 1, false, {0, 0, 0, 0}},
      {1, 1, true, {0, 0, 0, 0}},  {1, 2, true, {0, 1, 0, 1}},  {1, 5, true, {0, 1, 0, 1}},
      {2, 1, true, {0, 0, 1, 1}},  {2, 2, true, {0, 1, 0, 1}},  {3, 1, true, {0, 0, 1, 2}},
      {3, 2, true, {0, 1, 2, 2}},  {3, 8, true, {0, 1, 2, 2}},  {4, 1, true, {0, 1, 0, 1}},
      {4, 2, true, {0, 1, 2, 3}},  {4, 10, true, {0, 1, 2, 3}}, {5, 1, true, {0, 1, 0, 1}},
      {6, 4, true, {0, 1, 0, 1}},
  };
  for (const auto& r : rows) {
    // Each failure message names the row, because one loop covers the whole table.
    const InputSources s = SelectInputSources(r.nIn, r.nOut, r.sideChain);
    EXPECT_EQ(s.left, r.expected.left) << r.nIn << "/" << r.nOut << " sc " << r.sideChain;
    EXPECT_EQ(s.right, r.expected.right) << r.nIn << "/" << r.nOut << " sc " << r.sideChain;
    EXPECT_EQ(s.sideLeft, r.expected.sideLeft) << r.nIn << "/" << r.nOut << " sc " << r.sideChain;
    EXPECT_EQ(s.sideRight, r.expected.sideRight) << r.nIn << "/" << r.nOut << " sc " << r.sideChain;
  }
}

// With every band passing the settled output is the selected dry signal, so
// constant inputs show exactly which channels were heard where.
TEST(CrossoverMonitor, LayoutsHearTheirInputsAndSideChain) {
  const std::array<double, 4> c = {0.1, 0.2, 0.3, 0.5};
  // Any output the processor leaves alone still holds this value after Process.
  const double unwritten = MonitorRig::kUnwritten;
  const struct {
    int nIn, nOut;
    bool scOn, scMon;
    double out0, out1;
  } cases[] = {
      {2, 2, false, false, c[0], c[1]},
      {1, 1, false, false, c[0], unwritten},
      {2, 1, false, false, c[0], unwritten},             // mono in, mono side chain
      {4, 1, true, false, (c[0] + c[1]) / 2, unwritten}, // stereo in summed to mono
      {2, 1, true, true, c[1], unwritten},               // the mono side chain
      {3, 1, true, true, (c[1] + c[2]) / 2, unwritten},  // stereo side chain summed
      {3, 2, true, false, c[0], c[1]},                   // right input is channel 1
      {3, 2, true, true, c[2], c[2]},                    // mono side chain on both sides
      {4, 2, true, true, c[2], c[3]},
      {2, 2, true, true, c[0], c[1]},  // no side chain connected
      {1, 2, true, false, c[0], c[1]}, // reads the unconnected channel 1
      {5, 2, false, false, c[0], c[0]},
  };
  for (const auto& k : cases) {
    // A fresh rig per case, so one layout's smoother state never carries into the next.
    auto rig = MakeRig();
    rig->settings.sideChainEnabled = k.scOn;
    rig->settings.sideChainMonitor = k.scMon;
    // The first long block lets the 100 ms side-chain crossfade and the 10 ms dry crossfade
    // finish; the 64-sample block that follows is the one measured, at its last sample.
    rig->Constant(kHalfSecond, c);
    rig->Process(k.nIn, k.nOut);
    rig->Constant(64, c);
    rig->Process(k.nIn, k.nOut);
    const std::string where = std::to_string(k.nIn) + "/" + std::to_string(k.nOut);
    EXPECT_NEAR(rig->out[0][63], k.out0, 1e-12) << where;
    EXPECT_NEAR(rig->out[1][63], k.out1, 1e-12) << where;
    // With two outputs connected, output 2 must stay unwritten.
    if (k.nOut == 2) {
      EXPECT_EQ(rig->out[2][63], unwritten) << where;
    }
  }
}

TEST(CrossoverMonitor, SideChainCrossfadesOver100Ms) {
  const std::array<double, 4> c = {0.2, 0.4, 1.0, -1.0};
  auto rig = MakeRig();
  rig->Constant(kHalfSecond, c);
  // Enabling the side chain alone keeps the 4/2 layout on inputs 0 and 1, so this block only
  // settles; flipping the monitor flag afterwards starts the crossfade.
  rig->settings.sideChainEnabled = 1;
  rig->Process(4, 2);
  rig->settings.sideChainMonitor = 1;
  rig->Constant(4800, c);
  // 4800 samples at 48 kHz; left expects 0.1 * 0.2 + 0.9 * 1.0 = 0.92 and right 0.1 * 0.4 + 0.9 *
  // -1.0 = -0.86.
  rig->Process(4, 2); // 100 ms: 90% of the way
  EXPECT_NEAR(rig->out[0][4799], 0.1 * c[0] + 0.9 * c[2], 1e-9);
  EXPECT_NEAR(rig->out[1][4799], 0.1 * c[1] + 0.9 * c[3], 1e-9);
}

// Modes 0 to 4 with two bands muted: each output is its weighted or plain
// band sum, from banks fed with L and R or with mid and side.
TEST(CrossoverMonitor, ProcessingModesWeightTheirBands) {
  const struct {
    int mode;
    bool midSide;
    bool weightLeft, weightRight; // which bank's sum takes the band gains
  } modes[] = {
      {kModeStereo, false, true, true},   {kModeLeft, false, true, false},
      {kModeRight, false, false, true},   {kModeMidSum, true, true, false},
      {kModeSideDiff, true, false, true},
  };
  for (const auto& m : modes) {
    for (int slope : {0, 1}) {
      auto rig = MakeRig();
      rig->settings.processingMode = m.mode;
      rig->settings.filterSlope = slope;
      // Needed for the slope to take effect, since a slope change alone does not redesign the
      // banks.
      RequestBankRedesign(rig->state);
      SetBandGains(rig->settings, {1, 0, 1, 1, 0});
      rig->Settle(kHalfSecond);
      // Copies taken after settling share the processor's filter history, so feeding them the next
      // 256 samples must reproduce its band outputs exactly.
      auto refLeft = std::make_unique<CrossoverBank>(rig->state.bankLeft);
      auto refRight = std::make_unique<CrossoverBank>(rig->state.bankRight);
      rig->Noise(256, 5);
      rig->Process(2, 2);
      for (int n = 0; n < 256; ++n) {
        const double L = rig->in[0][n], R = rig->in[1][n];
        // Mid/side modes feed the banks (L+R)/2 and (L-R)/2 and decode the sums back as a+b and
        // a-b; only one of the two banks takes the band gains.
        SplitBands(*refLeft, m.midSide ? (L + R) * 0.5 : L, slope);
        SplitBands(*refRight, m.midSide ? (L - R) * 0.5 : R, slope);
        const double a = m.weightLeft ? WeightedBandSum(*refLeft, rig->state) : BandSum(*refLeft);
        const double b =
            m.weightRight ? WeightedBandSum(*refRight, rig->state) : BandSum(*refRight);
        const double wantL = m.midSide ? a + b : a;
        const double wantR = m.midSide ? a - b : b;
        ASSERT_NEAR(rig->out[0][n], wantL, 1e-12) << "mode " << m.mode << " sample " << n;
        ASSERT_NEAR(rig->out[1][n], wantR, 1e-12) << "mode " << m.mode << " sample " << n;
      }
      // Two bands are muted, so the all-bands crossfade must have settled at exactly zero and no
      // dry signal is mixed into the compared samples.
      EXPECT_EQ(rig->state.allBandsSmoother.state, 0.0);
    }
  }
}

TEST(CrossoverMonitor, AllBandsPassingCrossfadesToDryAndBack) {
  for (int mode = kModeStereo; mode <= kModeSideDiff; ++mode) {
    auto rig = MakeRig();
    rig->settings.processingMode = mode;
    rig->settings.monitorMode = kMonitorSideDiff;
    rig->settings.outputVolumeDb = 6.0;
    // Dim runs as a 44100-sample linear ramp, so it is nowhere near finished after the first 480
    // samples.
    RequestDimTarget(rig->state, 0.5);
    rig->Settle(480);
    // 480 samples is 10 ms at 48 kHz, and a one-pole smoother covers 90% of its distance in that
    // time.
    EXPECT_NEAR(rig->state.allBandsSmoother.state, 0.9, 1e-9); // 90% in 10 ms
    rig->Settle(48000);                                        // dim ramp done as well
    rig->Noise(128, 3);
    rig->Process(2, 2);
    // Dim 0.5 times +6 dB (about 1.995) gives about 0.998; the side-difference monitor puts +side
    // on the left and -side on the right.
    const double gain = 0.5 * std::pow(10.0, 6.0 / 20.0);
    for (int n = 0; n < 128; ++n) {
      const double side = (rig->in[0][n] - rig->in[1][n]) * 0.5;
      ASSERT_NEAR(rig->out[0][n], side * gain, 1e-12) << mode;
      ASSERT_NEAR(rig->out[1][n], -side * gain, 1e-12) << mode;
    }
    // Muting a band leaves the dry signal again within about 10 ms.
    rig->settings.bandGain[2] = 0.0;
    // Same 10 ms, now moving from 1 toward 0, so 0.1 remains.
    rig->Settle(480);
    EXPECT_NEAR(rig->state.allBandsSmoother.state, 0.1, 1e-9) << mode;
  }
}

// MultiChannel: each band, with its gain, goes to its pair; pairs are summed,
// matrixed and written only as far as outputs are connected.
TEST(CrossoverMonitor, MultiChannelRoutesBandsToOutputPairs) {
  const struct {
    std::array<int, 5> routes;
    std::array<double, 5> gains;
    int nOut;
    int monitorMode;
  } cases[] = {
      {{0, 1, 2, 3, 4}, {1, 1, 0, 1, 1}, 10, kMonitorStereo},
      {{1, 1, 0, 4, 9}, {1, 1, 1, 1, 1}, 10, kMonitorStereo}, // shared pair, one band dropped
      {{0, 1, 2, 3, 4}, {1, 1, 1, 1, 1}, 6, kMonitorStereo},  // pairs 3 and 4 not connected
      {{0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, 2, kMonitorStereo},  // all passing: no dry crossfade
      {{0, 1, 2, 3, 4}, {1, 1, 1, 1, 1}, 10, kMonitorMidSum},
      {{4, 3, 2, 1, -1}, {1, 0, 1, 1, 1}, 10, kMonitorSideDiff},
  };
  for (const auto& c : cases) {
    auto rig = MakeRig();
    rig->settings.processingMode = kModeMultiChannel;
    rig->settings.monitorMode = c.monitorMode;
    for (int k = 0; k < 5; ++k) rig->settings.channelRoute[k] = c.routes[k];
    SetBandGains(rig->settings, c.gains);
    // Settling with the case's output count gives every connected pair its settled history before
    // the reference banks are copied.
    rig->Settle(kHalfSecond, 2, c.nOut);
    auto refLeft = std::make_unique<CrossoverBank>(rig->state.bankLeft);
    auto refRight = std::make_unique<CrossoverBank>(rig->state.bankRight);
    rig->Noise(128, 11);
    rig->Process(2, c.nOut);
    for (int n = 0; n < 128; ++n) {
      // Slope 0 because this test never changes the default slope or requests a redesign.
      SplitBands(*refLeft, rig->in[0][n], 0);
      SplitBands(*refRight, rig->in[1][n], 0);
      // Each band, scaled by its gain, is accumulated into the pair it is routed to; several bands
      // may share a pair.
      double pairs[5][2] = {};
      for (int k = 0; k < 5; ++k) {
        if (c.routes[k] < 0 || c.routes[k] > 4) continue;
        pairs[c.routes[k]][0] += c.gains[k] * refLeft->bandOut[k];
        pairs[c.routes[k]][1] += c.gains[k] * refRight->bandOut[k];
      }
      for (int out = 0; out < MonitorRig::kOutputs; ++out) {
        double mapped[2];
        // With a zero dry pair, mix 0, placement off and no swap, the matrix output is just the
        // mapped wet pair; out / 2 picks the pair and out % 2 the side, and outputs beyond nOut
        // must stay unwritten.
        ApplyMonitorMode(mapped, c.monitorMode, 0, 0, pairs[out / 2][0], pairs[out / 2][1], 0.0,
                         kPlacementOff, false);
        const double want = out < c.nOut ? mapped[out % 2] : MonitorRig::kUnwritten;
        ASSERT_NEAR(rig->out[out][n], want, 1e-12) << "output " << out << " sample " << n;
      }
    }
  }
}

TEST(CrossoverMonitor, SettledBypassPlaysDryAndKeepsFiltersRunning) {
  auto rig = MakeRig();
  rig->settings.processingMode = kModeStereo;
  SetBandGains(rig->settings, {1, 0, 1, 1, 1});
  rig->Settle(kHalfSecond);
  // The copy holds the same settings and state, so any later difference between the two comes from
  // bypass alone.
  auto twin = std::make_unique<MonitorRig>(*rig); // same state, never bypassed
  rig->settings.bypass = 1;
  rig->settings.swapLeftRight = 1; // no swap while bypassed
  rig->settings.monitorMode = kMonitorLeft;
  rig->settings.monitorPlacement = kPlacementRight;
  // Both rigs get the same seed-1 noise, so their filters see identical input.
  rig->Settle(kHalfSecond, 2, 10, 1);
  twin->Settle(kHalfSecond, 2, 10, 1);
  // Recorded before the mode switch to show that the all-bands smoother does not move while
  // bypassed.
  const double allBands = rig->state.allBandsSmoother.state;
  rig->settings.processingMode = kModeMultiChannel;
  rig->Noise(256, 8);
  twin->Noise(256, 8);
  rig->Process(2, 10);
  twin->Process(2, 10);
  for (int n = 0; n < 256; ++n) {
    // Settled bypass plays the dry signal: the left monitor with right placement puts input 0 on
    // output 1 and zero on output 0, swap is ignored, and outputs 2 to 9 are zero even in
    // multichannel mode.
    ASSERT_EQ(rig->out[0][n], 0.0);
    ASSERT_EQ(rig->out[1][n], rig->in[0][n]); // left input, placed right
    for (int out = 2; out < 10; ++out) ASSERT_EQ(rig->out[out][n], 0.0);
  }
  // The banks went on filtering during bypass, so their histories still match the twin that never
  // bypassed.
  EXPECT_TRUE(SameBankHistories(rig->state.bankLeft, twin->state.bankLeft));
  EXPECT_TRUE(SameBankHistories(rig->state.bankRight, twin->state.bankRight));
  EXPECT_EQ(rig->state.allBandsSmoother.state, allBands);
}

TEST(CrossoverMonitor, BypassFadeMixesProcessedAndDry) {
  for (int mode : {kModeStereo, kModeMidSum, kModeMultiChannel}) {
    auto rig = MakeRig();
    rig->settings.processingMode = mode;
    for (int k = 0; k < 5; ++k) rig->settings.channelRoute[k] = k;
    SetBandGains(rig->settings, {0, 1, 1, 0, 1});
    // Ten outputs so every routed pair is heard in multichannel mode.
    rig->Settle(kHalfSecond, 2, 10);
    auto twin = std::make_unique<MonitorRig>(*rig);
    rig->settings.bypass = 1;
    int fadingSamples = 0;
    for (int n = 0; n < 2400; ++n) {
      // One-sample blocks with matching seeds, so the twin's output at each step is the wet signal
      // the bypassed rig is fading from.
      rig->Noise(1, 100 + n);
      twin->Noise(1, 100 + n);
      rig->Process(2, 10);
      twin->Process(2, 10);
      const double H = rig->state.bypassSmoother.state;
      // Outside these thresholds the fade is treated as finished or not started, where the exact
      // settled paths apply.
      const bool fading = H > 1e-4 && H < 0.9999;
      fadingSamples += fading;
      const double dry[2] = {rig->in[0][0], rig->in[1][0]};
      for (int out = 0; out < 10; ++out) {
        const double wet = twin->out[out][0];
        double want = 0.0;
        if (fading)
          want = out < 2 ? wet * (1.0 - H) + H * dry[out] : wet * (1.0 - H);
        else
          want = out < 2 ? dry[out] : 0.0;
        ASSERT_NEAR(rig->out[out][0], want, 1e-12) << "mode " << mode << " out " << out;
      }
    }
    // 1800 samples is 37.5 ms at 48 kHz.
    EXPECT_GT(fadingSamples, 1800) << mode; // about four time constants of 10 ms
  }
}

TEST(CrossoverMonitor, DimRampLasts44100SamplesAtEveryRate) {
  for (double fs : {44100.0, 48000.0, 96000.0, 192000.0}) {
    auto rig = MakeRig(fs);
    // One second of constant input with every band passing settles the crossfade to dry, so the
    // output is the input times the dim gain.
    rig->Constant(static_cast<int>(fs), {1.0, 1.0, 0, 0}); // crossfade to dry done
    rig->Process(2, 2);
    RequestDimTarget(rig->state, 0.25);
    rig->Constant(44101, {1.0, 1.0, 0, 0});
    rig->Process(2, 2);
    // The ramp length is 44100 samples at every rate; sample n holds 1 - 0.75 * (n + 1) / 44100,
    // so n = 22049 gives 0.625.
    for (int n : {0, 1, 11024, 22049, 44098}) // linear from 1 to 0.25
      EXPECT_NEAR(rig->out[0][n], 1.0 - 0.75 * (n + 1) / 44100.0, 1e-9) << fs << " " << n;
    // Sample 44099 completes the ramp, and every sample after it is exactly the target.
    EXPECT_NEAR(rig->out[0][44099], 0.25, 1e-9) << fs;
    EXPECT_EQ(rig->out[0][44100], 0.25) << fs;
    EXPECT_EQ(rig->out[1][44100], 0.25) << fs;
  }
}

TEST(CrossoverMonitor, DimRequestRestartsOnlyForANewTarget) {
  auto rig = MakeRig();
  rig->Constant(kHalfSecond, {1.0, 1.0, 0, 0});
  rig->Process(2, 2);
  RequestDimTarget(rig->state, 0.5);
  rig->Constant(1000, {1.0, 1.0, 0, 0});
  rig->Process(2, 2);
  RequestDimTarget(rig->state, 0.5); // unchanged target: the ramp runs on
  // Processes the same 1000 constant samples again, so the counter reaches 2000 uninterrupted.
  rig->Process(2, 2);
  EXPECT_EQ(rig->state.dimRamp.counter, 2000);
  EXPECT_NEAR(rig->out[0][999], 1.0 - 0.5 * 2000 / 44100.0, 1e-12);
  RequestDimTarget(rig->state, 1.0); // back up, from where it stands
  // The restart must start from the level the ramp has reached, not from 1.
  const double from = rig->state.dimRamp.current;
  rig->Process(2, 2);
  // The counter begins again at zero, so one further 1000-sample block leaves it at 1000.
  EXPECT_EQ(rig->state.dimRamp.counter, 1000);
  EXPECT_EQ(rig->state.dimRamp.start, from);
  EXPECT_NEAR(rig->out[0][999], from + (1.0 - from) * 1000 / 44100.0, 1e-12);
}

TEST(CrossoverMonitor, OutputVolume) {
  const struct {
    double db, gain;
  } cases[] = {{0.0, 1.0},
               {-144.0, 0.0},
               {-200.0, 0.0},
               {6.0, std::pow(10.0, 0.3)},
               {-24.0, std::pow(10.0, -1.2)}};
  for (const auto& c : cases) {
    auto rig = MakeRig();
    rig->settings.outputVolumeDb = c.db;
    // Bypass also keeps the filters out of the result, so gains of exactly 1 and 0 can be compared
    // exactly.
    rig->settings.bypass = 1; // the settled dry path is exact, so the gain shows exactly
    rig->Settle(kHalfSecond);
    rig->Noise(64, 4);
    rig->Process(2, 2);
    for (int n = 0; n < 64; ++n) {
      // At 0 dB, and at -144 dB or below where the gain is zero, the result must be bit-exact;
      // other gains allow rounding.
      if (c.gain == 1.0 || c.gain == 0.0)
        ASSERT_EQ(rig->out[0][n], rig->in[0][n] * c.gain) << c.db;
      else
        ASSERT_NEAR(rig->out[0][n], rig->in[0][n] * c.gain, 1e-12) << c.db;
    }
  }
}

TEST(CrossoverMonitor, FirstSampleRedesignsOnceOutsideProTools) {
  auto rig = MakeRig();
  // Slope 1 is not what the banks hold yet, so DesignedAs passing after one sample shows that a
  // redesign happened.
  rig->settings.filterSlope = 1; // not yet designed: only a redesign shows it
  rig->Settle(1);
  // The default crossover frequencies.
  const double hz[4] = {200, 700, 2500, 8000};
  for (const FrequencyGlide& g : rig->state.crossoverGlides) {
    EXPECT_TRUE(g.changed);
    EXPECT_EQ(g.phase, 1);
  }
  EXPECT_TRUE(DesignedAs(rig->state.bankLeft, hz, 1, kFs));
  // The second sample must not redesign again.
  rig->Settle(1);
  for (const FrequencyGlide& g : rig->state.crossoverGlides) EXPECT_FALSE(g.changed);
}

// Counts the samples in which any glide asked for a redesign, and checks that
// both banks hold the design of the glide frequencies after every sample.
int RunAndCountRedesigns(MonitorRig& rig, int samples, int order) {
  int redesigns = 0;
  for (int n = 0; n < samples; ++n) {
    // One-sample blocks with a different seed each time, so the glides and the banks are checked
    // after every sample.
    rig.Settle(1, 2, 2, n);
    bool any = false;
    double hz[4];
    for (int k = 0; k < 4; ++k) {
      any = any || rig.state.crossoverGlides[k].changed;
      hz[k] = rig.state.crossoverGlides[k].current;
    }
    redesigns += any;
    EXPECT_TRUE(DesignedAs(rig.state.bankLeft, hz, order, kFs)) << n;
    EXPECT_TRUE(DesignedAs(rig.state.bankRight, hz, order, kFs)) << n;
  }
  return redesigns;
}

TEST(CrossoverMonitor, SmallCrossoverChangeRedesignsOnce) {
  auto rig = MakeRig();
  rig->Settle(10);
  // A 1 Hz step jumps straight to the target: one redesign, and the glide already holds 201
  // exactly.
  rig->settings.crossoverHz[0] = 201.0;
  EXPECT_EQ(RunAndCountRedesigns(*rig, 50, 0), 1);
  EXPECT_EQ(rig->state.crossoverGlides[0].current, 201.0);
}

TEST(CrossoverMonitor, LargeCrossoverChangeGlidesFor20Ms) {
  auto rig = MakeRig();
  rig->settings.filterSlope = 1;
  RequestBankRedesign(rig->state);
  rig->Settle(10);
  rig->settings.crossoverHz[1] = 1700.0; // 1000 Hz up
  // 960 samples is 20 ms at 48 kHz, with a redesign in every one of them.
  EXPECT_EQ(RunAndCountRedesigns(*rig, 960, 1), 960);
  // 20 ms: 90% of the way, with a one-pole curve.
  EXPECT_NEAR(rig->state.crossoverGlides[1].current, 1700.0 - 100.0, 0.01);
  // Until within 1 Hz (about 60 ms), then once more on arrival, then never.
  const int rest = RunAndCountRedesigns(*rig, 2500, 1);
  // Reaching 1 Hz of a 1000 Hz gap needs three 90% steps, about 2880 samples, or 1920 beyond the
  // first 960; one more for arrival gives about 1921, and the range covers where the 1 Hz crossing
  // falls.
  EXPECT_GE(rest, 1921);
  EXPECT_LE(rest, 1923);
  EXPECT_EQ(rig->state.crossoverGlides[1].current, 1700.0);
  EXPECT_EQ(rig->state.crossoverGlides[1].phase, 1);
}

TEST(CrossoverMonitor, ProToolsDoesNotGlideButRedesignsOnRequest) {
  auto rig = MakeRig();
  rig->hostId = kHostIdProTools;
  rig->Settle(10);
  const auto before = std::make_unique<CrossoverBank>(rig->state.bankLeft);
  rig->settings.crossoverHz[2] = 4000.0;
  rig->Settle(100);
  // Under Pro Tools the glide stays at the old 2500 Hz and the coefficients stay unchanged.
  EXPECT_EQ(rig->state.crossoverGlides[2].current, 2500.0);
  EXPECT_TRUE(SameBankCoefficients(rig->state.bankLeft, *before));
  RequestBankRedesign(rig->state); // what the handler does under Pro Tools
  rig->Settle(1);
  const double hz[4] = {200, 700, 4000, 8000};
  EXPECT_TRUE(DesignedAs(rig->state.bankLeft, hz, 0, kFs));
  EXPECT_TRUE(DesignedAs(rig->state.bankRight, hz, 0, kFs));
}

TEST(CrossoverMonitor, NothingWrittenWithoutInputsOrOutputs) {
  auto rig = MakeRig();
  rig->Noise(32, 1);
  // Zero inputs, zero outputs and negative counts must all leave every output untouched.
  for (auto [nIn, nOut] : {std::pair{0, 2}, std::pair{2, 0}, std::pair{-1, -1}}) {
    rig->Process(nIn, nOut);
    for (const auto& out : rig->out)
      for (double v : out) ASSERT_EQ(v, MonitorRig::kUnwritten);
  }
}

// Random settings, layouts, blocks and loud finite input: never NaN or Inf.
TEST(CrossoverMonitor, FiniteInputGivesFiniteOutput) {
  auto rig = MakeRig();
  // Fixed seed, so any failing block can be reproduced.
  std::mt19937 rng(2024);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto real = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  for (int block = 0; block < 400; ++block) {
    MonitorSettings& s = rig->settings;
    s.processingMode = pick(0, 5);
    s.monitorMode = pick(0, 4);
    s.monitorPlacement = pick(0, 3);
    s.bypass = pick(0, 3) == 0;
    s.swapLeftRight = pick(0, 1);
    s.sideChainEnabled = pick(0, 1);
    s.sideChainMonitor = pick(0, 1);
    s.outputVolumeDb = real(-150.0, 24.0);
    for (int k = 0; k < 5; ++k) {
      s.bandGain[k] = pick(0, 1);
      // Routes from -1 to 5 include values outside the pairs.
      s.channelRoute[k] = pick(-1, 5);
    }
    if (pick(0, 3) == 0) {
      s.filterSlope = pick(0, 1);
      RequestBankRedesign(rig->state);
    }
    if (pick(0, 2) == 0) {
      // Crossovers ascend at least 1 Hz apart, with the top one capped at 22 kHz, below the 24 kHz
      // Nyquist frequency at 48 kHz.
      double f = real(10.0, 3000.0);
      for (int k = 0; k < 4; ++k) {
        s.crossoverHz[k] = f;
        f = real(f + 1.0, f + 6000.0);
      }
      s.crossoverHz[3] = std::fmin(s.crossoverHz[3], 22000.0);
    }
    if (pick(0, 4) == 0) RequestDimTarget(rig->state, real(0.0, 1.0));
    rig->hostId = pick(0, 6) == 0 ? kHostIdProTools : 0;
    // About one block in six carries noise with amplitude 1e6.
    rig->Noise(pick(1, 512), block, pick(0, 5) == 0 ? 1e6 : 1.0);
    const int nIn = pick(1, 5);
    const int nOut = pick(1, 10);
    rig->Process(nIn, nOut);
    // Only connected outputs are checked, since the rest keep kUnwritten.
    for (int out = 0; out < nOut; ++out)
      for (double v : rig->out[out]) ASSERT_TRUE(std::isfinite(v)) << "block " << block;
  }
}

} // namespace
