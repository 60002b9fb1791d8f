/*
 * Tests how the monitor processor is set up and re-initialised. Construction designs both
 * crossover banks at 44100 Hz, clears histories and smoother states and starts the dim ramp at
 * unity. A reset with the same rate and block size changes nothing. A new rate or block size
 * redesigns the banks from the current settings and recomputes the smoother coefficients, while
 * keeping filter histories, smoother states and dim-ramp progress, except for values that are not
 * finite. MonitorRig drives the processor between these steps, and ExpectSameProcessorState checks
 * that a state came through unchanged.
 */
#include "dsp/ProcessorSetup.h"

#include "dsp/BankCompare.h"
#include "dsp/MonitorRig.h"
#include "dsp/ProcessorRequests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// The default crossover frequencies, in the order of the four glides; construction with untouched
// settings is expected to design both banks with them.
const double kDefaultHz[4] = {200.0, 700.0, 2500.0, 8000.0};

// Compares every part a reset could touch: rate, block size, both banks' coefficients and
// histories, the dim ramp, all eight smoothers and the four glides. Doubles go through SameBits
// rather than ==.
void ExpectSameProcessorState(const MonitorProcessorState& a, const MonitorProcessorState& b) {
  EXPECT_TRUE(SameBits(a.lastSampleRate, b.lastSampleRate));
  EXPECT_EQ(a.lastBlockSize, b.lastBlockSize);
  EXPECT_TRUE(SameBankCoefficients(a.bankLeft, b.bankLeft));
  EXPECT_TRUE(SameBankCoefficients(a.bankRight, b.bankRight));
  EXPECT_TRUE(SameBankHistories(a.bankLeft, b.bankLeft));
  EXPECT_TRUE(SameBankHistories(a.bankRight, b.bankRight));
  const LinearRamp& ra = a.dimRamp;
  const LinearRamp& rb = b.dimRamp;
  EXPECT_TRUE(SameBits(ra.rampTimeMs, rb.rampTimeMs) && SameBits(ra.step, rb.step) &&
              ra.lengthSamples == rb.lengthSamples && ra.counter == rb.counter &&
              SameBits(ra.current, rb.current) && SameBits(ra.start, rb.start) &&
              SameBits(ra.target, rb.target));
  auto sameSmoother = [](const ParamSmoother& x, const ParamSmoother& y) {
    return SameBits(x.coefficient, y.coefficient) && SameBits(x.state, y.state);
  };
  for (int k = 0; k < 5; ++k)
    EXPECT_TRUE(sameSmoother(a.bandGainSmoothers[k], b.bandGainSmoothers[k]));
  EXPECT_TRUE(sameSmoother(a.allBandsSmoother, b.allBandsSmoother));
  EXPECT_TRUE(sameSmoother(a.bypassSmoother, b.bypassSmoother));
  EXPECT_TRUE(sameSmoother(a.sideChainSmoother, b.sideChainSmoother));
  for (int k = 0; k < 4; ++k) {
    const FrequencyGlide& ga = a.crossoverGlides[k];
    const FrequencyGlide& gb = b.crossoverGlides[k];
    EXPECT_TRUE(SameBits(ga.current, gb.current) && SameBits(ga.threshold, gb.threshold) &&
                SameBits(ga.coefficient, gb.coefficient) && ga.changed == gb.changed &&
                ga.phase == gb.phase);
  }
}

TEST(ProcessorSetup, ConstructionDesignsClearsAndStartsSilent) {
  auto state = std::make_unique<MonitorProcessorState>();
  MonitorSettings settings;
  settings.filterSlope = 1;
  // Leftover history and smoother states from before must go.
  state->bankLeft.cascades[3].sections[1].outPrev1 = 0.5;
  state->bypassSmoother.state = 0.7;
  InitProcessorOnConstruction(*state, settings);

  EXPECT_TRUE(DesignedAs(state->bankLeft, kDefaultHz, 1, 44100.0));
  EXPECT_TRUE(DesignedAs(state->bankRight, kDefaultHz, 1, 44100.0));
  EXPECT_TRUE(SameBankHistories(state->bankLeft, CrossoverBank{}));
  for (const ParamSmoother& s : state->bandGainSmoothers) {
    EXPECT_EQ(s.state, 0.0);
    // The coefficient is 10^(-1/(fs*T)); at 44100 Hz and T = 0.01 s that is 10^(-1/441), so after
    // 441 samples (10 ms) the gap to the target has shrunk to a tenth.
    EXPECT_EQ(s.coefficient, std::pow(10.0, -1.0 / (44100.0 * 0.01)));
  }
  EXPECT_EQ(state->bypassSmoother.state, 0.0);
  EXPECT_EQ(state->allBandsSmoother.state, 0.0);
  EXPECT_EQ(state->sideChainSmoother.state, 0.0);
  EXPECT_EQ(state->sideChainSmoother.coefficient, std::pow(10.0, -1.0 / (44100.0 * 0.1)));
  for (int k = 0; k < 4; ++k) {
    const FrequencyGlide& g = state->crossoverGlides[k];
    EXPECT_EQ(g.current, kDefaultHz[k]);
    EXPECT_EQ(g.phase, 0);
    EXPECT_EQ(g.threshold, 1.0);
    EXPECT_EQ(g.coefficient, std::pow(10.0, -1.0 / (44100.0 * 0.02)));
  }
  const LinearRamp& dim = state->dimRamp;
  EXPECT_EQ(dim.rampTimeMs, 1000.0);
  // 1000 ms at 44100 Hz gives 44100 samples, so each step is 1/44100.
  EXPECT_EQ(dim.lengthSamples, 44100);
  EXPECT_EQ(dim.step, 1.0 / 44100);
  EXPECT_EQ(dim.current, 1.0);
  EXPECT_EQ(dim.start, 1.0);
  EXPECT_EQ(dim.target, 1.0);
  EXPECT_EQ(dim.counter, 0);
}

TEST(ProcessorSetup, ResetWithUnchangedRateAndBlockSizeChangesNothing) {
  auto rig = std::make_unique<MonitorRig>(48000.0);
  RequestDimTarget(rig->state, 0.5);
  rig->settings.crossoverHz[1] = 900.0; // a re-initialisation would show this
  rig->Settle(1000);
  const auto before = std::make_unique<MonitorProcessorState>(rig->state);
  // These settings change after settling but before an unchanged reset, so any redesign would show
  // up in the comparison below.
  rig->settings.crossoverHz[2] = 3000.0;
  rig->settings.filterSlope = 1;
  EXPECT_FALSE(rig->Reset(48000.0, 512));
  ExpectSameProcessorState(rig->state, *before);
}

TEST(ProcessorSetup, NewRateOrBlockSizeReinitialisesButKeepsRunningState) {
  const struct {
    double rate;
    int blockSize;
  } cases[] = {{96000.0, 512}, {48000.0, 256}, {std::numeric_limits<double>::quiet_NaN(), 512}};
  for (const auto& c : cases) {
    auto rig = std::make_unique<MonitorRig>(48000.0);
    RequestDimTarget(rig->state, 0.5);
    rig->settings.bypass = 1;
    rig->Settle(2000);
    rig->settings.crossoverHz[0] = 150.0; // mid-glide at the reset
    rig->settings.filterSlope = 1;
    // Ten samples leave the first crossover partway along its glide when the reset comes.
    rig->Settle(10);
    const auto before = std::make_unique<MonitorProcessorState>(rig->state);

    EXPECT_TRUE(rig->Reset(c.rate, c.blockSize));
    const MonitorProcessorState& s = rig->state;
    EXPECT_TRUE(SameBits(s.lastSampleRate, c.rate));
    EXPECT_EQ(s.lastBlockSize, c.blockSize);
    // Banks redesigned with the current settings, histories kept.
    const double hz[4] = {150.0, 700.0, 2500.0, 8000.0};
    EXPECT_TRUE(DesignedAs(s.bankLeft, hz, 1, c.rate));
    EXPECT_TRUE(DesignedAs(s.bankRight, hz, 1, c.rate));
    EXPECT_TRUE(SameBankHistories(s.bankLeft, before->bankLeft));
    EXPECT_TRUE(SameBankHistories(s.bankRight, before->bankRight));
    // Every glide ends at its target, ready to redesign once more.
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(s.crossoverGlides[k].current, hz[k]);
      EXPECT_EQ(s.crossoverGlides[k].phase, 0);
    }
    // Coefficients for the new rate, smoother states kept.
    EXPECT_TRUE(SameBits(s.bypassSmoother.coefficient, std::pow(10.0, -1.0 / (c.rate * 0.01))));
    EXPECT_EQ(s.bypassSmoother.state, before->bypassSmoother.state);
    EXPECT_EQ(s.bandGainSmoothers[2].state, before->bandGainSmoothers[2].state);
    // The dim ramp keeps its gain, its progress and its 44,100-sample length.
    EXPECT_EQ(s.dimRamp.current, before->dimRamp.current);
    EXPECT_EQ(s.dimRamp.counter, before->dimRamp.counter);
    EXPECT_EQ(s.dimRamp.lengthSamples, 44100);
  }
}

// A value that is not finite never leaves a recursion by itself; the next
// re-initialisation clears it, and only where it is.
TEST(ProcessorSetup, ReinitialisationClearsValuesThatAreNotFinite) {
  auto rig = std::make_unique<MonitorRig>(48000.0);
  rig->settings.bandGain[2] = 0.0;
  rig->Settle(2000);
  rig->Noise(64, 3);
  // A single NaN at sample 10 of the left input.
  rig->in[0][10] = std::numeric_limits<double>::quiet_NaN(); // the left channel only
  rig->Process(2, 2);
  // The NaN still shows at the last sample, so it has stayed in the left recursion rather than
  // passing through.
  EXPECT_TRUE(std::isnan(rig->out[0][63]));
  const auto right = std::make_unique<CrossoverBank>(rig->state.bankRight);
  const double gain1 = rig->state.bandGainSmoothers[1].state;

  // 44100 differs from the rig's 48000, so this reset re-initialises.
  EXPECT_TRUE(rig->Reset(44100.0, 512));
  EXPECT_TRUE(SameBankHistories(rig->state.bankLeft, CrossoverBank{}));
  EXPECT_TRUE(SameBankHistories(rig->state.bankRight, *right));
  // A finite smoother state survives the re-initialisation unchanged.
  EXPECT_EQ(rig->state.bandGainSmoothers[1].state, gain1);
  rig->Settle(256);
  for (int n = 0; n < 256; ++n) ASSERT_TRUE(std::isfinite(rig->out[0][n]));

  // A rate that is not a number spoils every coefficient; the next good rate
  // brings the smoothers and filters back.
  EXPECT_TRUE(rig->Reset(std::numeric_limits<double>::quiet_NaN(), 512));
  rig->Settle(64);
  // With NaN coefficients, processing turns the smoother states into NaN.
  EXPECT_TRUE(std::isnan(rig->state.bypassSmoother.state));
  EXPECT_TRUE(rig->Reset(48000.0, 512));
  // The next good rate resets the NaN states to zero, including band gains that were finite
  // before.
  EXPECT_EQ(rig->state.bypassSmoother.state, 0.0);
  EXPECT_EQ(rig->state.bandGainSmoothers[1].state, 0.0);
  rig->Settle(4800);
  for (int c = 0; c < 2; ++c)
    for (double v : rig->out[c]) ASSERT_TRUE(std::isfinite(v));
  // A non-zero final sample shows that signal flows again rather than the output being held at
  // silence.
  EXPECT_GT(std::fabs(rig->out[0][4799]), 0.0);
}

// NaN never equals the stored rate, so every reset with it reports a change. The first good rate
// after it is also new, and only a repeat of that rate reports no change.
TEST(ProcessorSetup, RateThatIsNotANumberAlwaysCountsAsNew) {
  auto rig = std::make_unique<MonitorRig>(48000.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(rig->Reset(nan, 512));
  EXPECT_TRUE(rig->Reset(nan, 512));
  EXPECT_TRUE(rig->Reset(48000.0, 512));
  EXPECT_FALSE(rig->Reset(48000.0, 512));
}

} // namespace
