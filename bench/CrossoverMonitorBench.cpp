#include "core/MonitorSettings.h"
#include "dsp/CrossoverBank.h"
#include "dsp/CrossoverMonitor.h"
#include "dsp/ProcessorSetup.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

// Stereo at 48 kHz in 512-frame blocks: one iteration is one block, 10.67 ms of
// audio. bench/report.sh turns the times into real-time factors.
namespace {

constexpr double kRate = 48000.0;
constexpr int kFrames = 512;

std::vector<double> Noise(unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  std::vector<double> v(kFrames);
  for (double& x : v) x = dist(rng);
  return v;
}

// Two banks, cleared and designed at the default crossovers.
std::unique_ptr<CrossoverBank[]> DesignedBankPair(int order) {
  auto banks = std::make_unique<CrossoverBank[]>(2);
  ResetCrossoverBank(banks[0]);
  ResetCrossoverBank(banks[1]);
  DesignCrossoverBankPair(banks[0], banks[1], {200.0, 700.0, 2500.0, 8000.0}, order, kRate);
  return banks;
}

// The cost floor: per sample and channel, the same number of biquad ticks as
// the split (16 cascades of 2 or 4 sections), each cascade fed the input and
// run straight through with the plain tick, outputs summed.
void BM_BiquadFloor(benchmark::State& state) {
  const int order = static_cast<int>(state.range(0));
  const int sections = 2 * (order + 1);
  auto banks = DesignedBankPair(order);
  const std::vector<double> in[2] = {Noise(1), Noise(2)};
  std::vector<double> out[2] = {std::vector<double>(kFrames), std::vector<double>(kFrames)};
  for (auto _ : state) {
    for (int n = 0; n < kFrames; ++n) {
      for (int c = 0; c < 2; ++c) {
        double sum = 0.0;
        for (int k = 0; k < 16; ++k) {
          double y = in[c][n];
          for (int s = 0; s < sections; ++s) y = TickBiquad(banks[c].cascades[k].sections[s], y);
          sum += y;
        }
        out[c][n] = sum;
      }
    }
    benchmark::DoNotOptimize(out[0].data());
    benchmark::DoNotOptimize(out[1].data());
    benchmark::ClobberMemory();
  }
}

// The stereo split alone, both banks at once as the processor runs it, on the
// floor's input. Its difference to BM_ProcessorStereo is what the processor's
// per-sample steps around the split (smoothers, glides, matrix, dim, volume,
// outputs) cost.
void BM_SplitPair(benchmark::State& state) {
  const int order = static_cast<int>(state.range(0));
  auto banks = DesignedBankPair(order);
  const std::vector<double> in[2] = {Noise(1), Noise(2)};
  std::vector<double> out[2] = {std::vector<double>(kFrames), std::vector<double>(kFrames)};
  for (auto _ : state) {
    for (int n = 0; n < kFrames; ++n) {
      SplitBandsPair(banks[0], in[0][n], banks[1], in[1][n], order);
      out[0][n] = banks[0].bandOut[2];
      out[1][n] = banks[1].bandOut[2];
    }
    benchmark::DoNotOptimize(out[0].data());
    benchmark::DoNotOptimize(out[1].data());
    benchmark::ClobberMemory();
  }
}

struct ProcessorFixture {
  MonitorSettings settings;
  MonitorProcessorState state;
  std::vector<double> in[4] = {Noise(1), Noise(2), Noise(3), Noise(4)};
  std::vector<double> out[2] = {std::vector<double>(kFrames), std::vector<double>(kFrames)};
  double* inputs[4] = {in[0].data(), in[1].data(), in[2].data(), in[3].data()};
  double* outputs[2] = {out[0].data(), out[1].data()};

  explicit ProcessorFixture(int order) {
    settings.filterSlope = order;
    settings.processingMode = kModeStereo;
    for (int k = 0; k < 5; ++k) settings.bandGain[k] = k == 2 ? 1.0 : 0.0; // MF soloed
    state.lastSampleRate = 44100.0;
    InitProcessorOnConstruction(state, settings);
    if (TakeChangedRateAndBlockSize(state, kRate, kFrames)) ReinitProcessor(state, settings);
    for (int i = 0; i < 100; ++i) Run(); // smoothers settled
  }
  void Run() { ProcessCrossoverMonitor(state, settings, 0, inputs, outputs, kFrames, 2, 2); }
};

void BM_ProcessorStereo(benchmark::State& state) {
  auto fx = std::make_unique<ProcessorFixture>(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    fx->Run();
    benchmark::DoNotOptimize(fx->out[0].data());
  }
}

// The same while "XOver2 Freq." is automated every block: the target jumps
// between 700 and 1400 Hz, so the glide never arrives and both banks are
// redesigned every sample.
void BM_ProcessorGliding(benchmark::State& state) {
  auto fx = std::make_unique<ProcessorFixture>(static_cast<int>(state.range(0)));
  bool up = false;
  for (auto _ : state) {
    up = !up;
    fx->settings.crossoverHz[1] = up ? 1400.0 : 700.0;
    fx->Run();
    benchmark::DoNotOptimize(fx->out[0].data());
  }
}

// The fastest repetition: on a shared machine the others carry foreign load.
double Fastest(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}

// The argument is the filter order: 0 = 24 dB/Oct, 1 = 48 dB/Oct.
BENCHMARK(BM_BiquadFloor)->Arg(0)->Arg(1)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_SplitPair)->Arg(0)->Arg(1)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_ProcessorStereo)->Arg(0)->Arg(1)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_ProcessorGliding)->Arg(0)->Arg(1)->ComputeStatistics("min", Fastest);

} // namespace
