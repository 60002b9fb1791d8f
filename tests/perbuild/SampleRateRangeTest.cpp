// Every build at host rates from 8 to 384 kHz: whatever the crossover settings
// (their range reaches 22 kHz, above the Nyquist frequency of the low rates),
// the slope, the processing mode and the block sizes, the output stays finite
// and bounded, and a re-initialisation at a new rate leaves no value that is
// not finite behind.

#include "support/PluginWithEditor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kInputs = 2; // a stereo input, no side chain

// The host each build really has: the AAX build runs under Pro Tools, where a
// crossover change redesigns the banks at once instead of gliding.
#if defined(VANTO_BUILD_AAX)
constexpr const char* kHostName = "ProTools";
#else
constexpr const char* kHostName = "Reaper";
#endif

// A host's view of the plug-in: float buffers, a stereo input and every output.
class RateFixture : public PluginWithEditor {
public:
  RateFixture() {
    plugin.SetHost(kHostName, 0);
    outputs = plugin.MaxNChannels(false);
    plugin.SetChannelsConnected(kInputs, outputs);
  }

  void Prepare(double rate, int blockSize) {
    plugin.SetSampleRate(rate);
    plugin.SetBlockSize(blockSize);
    plugin.ResetProcessing();
  }

  // Sets the four crossovers, in an order the handler's 1 Hz spacing lets
  // through: from the top when they rise, from the bottom otherwise.
  void SetCrossovers(const double (&hz)[4]) {
    const bool rising = hz[3] > plugin.settings.crossoverHz[3];
    for (int i = 0; i < 4; ++i) {
      const int k = rising ? 3 - i : i;
      Change(kParamXOver1 + k, hz[k], kHost);
    }
  }

  // Runs `frames` samples of noise in blocks of the given sizes, in turn;
  // returns the largest output magnitude (infinity once any is not finite).
  double Run(int frames, const std::vector<int>& blocks, float amplitude = 0.5f) {
    std::vector<std::vector<float>> in(kInputs), out(static_cast<size_t>(outputs));
    double peak = 0.0;
    for (int done = 0, b = 0; done < frames; ++b) {
      const int n = std::min(blocks[b % blocks.size()], frames - done);
      std::vector<float*> inPtrs, outPtrs;
      for (auto& channel : in) {
        channel.resize(static_cast<size_t>(n));
        for (float& x : channel) x = amplitude * sample(noise);
        inPtrs.push_back(channel.data());
      }
      for (auto& channel : out) {
        channel.assign(static_cast<size_t>(n), 0.0f);
        outPtrs.push_back(channel.data());
      }
      plugin.ProcessBuffers(inPtrs.data(), kInputs, outPtrs.data(), outputs, n);
      for (const auto& channel : out)
        for (float y : channel)
          peak = std::isfinite(y) ? std::fmax(peak, std::fabs(y))
                                  : std::numeric_limits<double>::infinity();
      done += n;
    }
    return peak;
  }

  int outputs = 0;

private:
  std::minstd_rand noise{5};
  std::uniform_real_distribution<float> sample{-1.0f, 1.0f};
};

const double kDefaults[4] = {200.0, 700.0, 2500.0, 8000.0};
const double kLowest[4] = {10.0, 11.0, 12.0, 13.0};
const double kHighest[4] = {21997.0, 21998.0, 21999.0, 22000.0};

// Noise at half scale through band sums, all-passes and the matrix stays well
// under this; an unstable section grows without bound within a few thousand
// samples.
constexpr double kBound = 4.0;

TEST(SampleRateRange, OutputIsFiniteAndBoundedAtEveryRateSettingAndMode) {
  const struct {
    const char* name;
    const double (&hz)[4];
  } settings[] = {{"defaults", kDefaults}, {"lowest", kLowest}, {"highest", kHighest}};
  const std::vector<int> blocks = {512, 1, 77, 2048, 333};
  for (double rate : {8000.0, 11025.0, 16000.0, 22050.0, 44100.0, 192000.0, 384000.0}) {
    for (const auto& s : settings) {
      for (int slope : {0, 1}) {
        for (int mode = kModeStereo; mode <= kModeMultiChannel; ++mode) {
          SCOPED_TRACE(std::to_string(rate) + " Hz, crossovers " + s.name + ", slope " +
                       std::to_string(slope) + ", mode " + std::to_string(mode));
          RateFixture fx;
          fx.Prepare(rate, 512);
          fx.Change(kParamFilterSlope, slope, kHost);
          fx.Change(kParamProcessingMode, mode, kHost);
          fx.Change(kParamMuteFirst + 2, 1, kHost); // bands heard, not the dry crossfade
          fx.SetCrossovers(s.hz);
          const double peak = fx.Run(static_cast<int>(rate / 8), blocks);
          EXPECT_LT(peak, kBound);
          EXPECT_GT(peak, 0.01); // the bands are heard
        }
      }
    }
  }
}

#if defined(VANTO_BUILD_VST2)
// A VST 2.4 host cannot be refused a rate: far below 8 kHz and far above
// 384 kHz the processor runs at the host's rate, with every crossover at or
// below 49% of it, and its output stays finite and bounded.
TEST(SampleRateRange, Vst2RatesOutsideTheRangeKeepTheOutputFinite) {
  for (double rate : {1234.5678, 1234567.8}) {
    const struct { const double (&hz)[4]; } settings[] = {{kDefaults}, {kLowest}, {kHighest}};
    for (const auto& setting : settings) {
      const double(&hz)[4] = setting.hz;
      for (int mode = kModeStereo; mode <= kModeMultiChannel; ++mode) {
        SCOPED_TRACE(std::to_string(rate) + " Hz, crossovers from " + std::to_string(hz[0]) +
                     " Hz, mode " + std::to_string(mode));
        RateFixture fx;
        fx.Prepare(rate, 512);
        fx.Change(kParamFilterSlope, 1, kHost);
        fx.Change(kParamProcessingMode, mode, kHost);
        fx.Change(kParamMuteFirst + 2, 1, kHost);
        fx.SetCrossovers(hz);
        const double peak = fx.Run(std::max(4096, static_cast<int>(rate / 8)), {512, 77});
        EXPECT_LT(peak, kBound);
        EXPECT_GT(peak, 0.01);
      }
    }
  }
}
#endif

// Crossovers moved across the whole range (gliding, or at once under Pro
// Tools) at rates reached by changes in both directions, while the banks keep
// their history. Each step rings, as the history of one design meets the
// coefficients of another (a jump from 22 kHz to 10 Hz under Pro Tools rings
// to a few hundred times the input), but the output stays finite and falls
// back within a second.
TEST(SampleRateRange, CrossoverMovesAndRateChangesRingOutAtEveryRate) {
  RateFixture fx;
  fx.Change(kParamMuteFirst + 2, 1, kHost);
  fx.Change(kParamFilterSlope, 1, kHost);
  for (double rate : {11025.0, 48000.0, 8000.0, 384000.0, 22050.0}) {
    const int second = static_cast<int>(rate);
    const auto ringsOut = [&](const char* step) {
      SCOPED_TRACE(std::to_string(rate) + " Hz, " + step);
      EXPECT_TRUE(std::isfinite(fx.Run(second, {256})));
      EXPECT_LT(fx.Run(second / 10, {256}), kBound);
    };
    fx.Prepare(rate, 256);
    ringsOut("after the rate change");
    fx.SetCrossovers(kHighest);
    ringsOut("up to the highest crossovers");
    fx.SetCrossovers(kLowest);
    ringsOut("down to the lowest crossovers");
    fx.SetCrossovers(kDefaults);
    ringsOut("back to the defaults");
  }
}

// Values that are not finite in the filters (here from the host's input) do
// not outlive the next re-initialisation at a new rate.
TEST(SampleRateRange, ResetAtANewRateClearsValuesThatAreNotFinite) {
  RateFixture fx;
  fx.Change(kParamMuteFirst + 2, 1, kHost);
  fx.Prepare(48000.0, 512);
  EXPECT_LT(fx.Run(4800, {512}), kBound);
  EXPECT_TRUE(std::isinf(fx.Run(512, {512}, std::numeric_limits<float>::quiet_NaN())));
  EXPECT_TRUE(std::isinf(fx.Run(4800, {512}))); // the recursions hold on to it
  fx.Prepare(44100.0, 512);
  const double peak = fx.Run(4800, {512});
  EXPECT_LT(peak, kBound);
  EXPECT_GT(peak, 0.01);
}

} // namespace
