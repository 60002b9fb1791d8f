#include "bench/baseline/BaselineMonitor.h"
#include "core/MonitorSettings.h"
#include "dsp/CrossoverBank.h"
#include "dsp/CrossoverMonitor.h"
#include "dsp/ProcessorSetup.h"
#include "dsp/SplitLanes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

// Stereo at 48 kHz in 512-frame blocks: one iteration is one block, 10.67 ms of
// audio. bench/report.sh turns the times into real-time factors and ratios.
// Every benchmark of the lane split has a twin that runs the processor as it
// was before (bench/baseline), so that speed is measured as a ratio within one
// run. Arguments: the processing mode, the filter order (0 = 24 dB/Oct,
// 1 = 48 dB/Oct) and the lane path (0 SSE2, 1 AVX2, 2 AVX-512; a path the CPU
// lacks is skipped).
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

bool SkipUnsupported(benchmark::State& state, LanePath path) {
  if (LanePathSupported(path)) return false;
  state.SkipWithError((std::string(LanePathName(path)) + " is not available on this CPU").c_str());
  return true;
}

// The processor in one processing mode with the MF band soloed (so that the
// bands are heard, not the dry crossfade), every output pair routed in
// "MultiChannel", smoothers settled.
struct ProcessorFixture {
  MonitorSettings settings;
  MonitorProcessorState state;
  std::vector<double> in[4] = {Noise(1), Noise(2), Noise(3), Noise(4)};
  std::vector<double> out[10];
  double* inputs[4] = {in[0].data(), in[1].data(), in[2].data(), in[3].data()};
  double* outputs[10];
  bool lanes;
  int nOut;

  ProcessorFixture(int mode, int order, bool useLanes, LanePath path = LanePath::kSse2)
      : lanes(useLanes), nOut(mode == kModeMultiChannel ? 10 : 2) {
    for (int k = 0; k < 10; ++k) {
      out[k].assign(kFrames, 0.0);
      outputs[k] = out[k].data();
    }
    settings.filterSlope = order;
    settings.processingMode = mode;
    for (int k = 0; k < 5; ++k) {
      settings.bandGain[k] = k == 2 ? 1.0 : 0.0;
      settings.channelRoute[k] = k;
    }
    state.lanes.path = path;
    state.lastSampleRate = 44100.0;
    InitProcessorOnConstruction(state, settings);
    if (TakeChangedRateAndBlockSize(state, kRate, kFrames)) ReinitProcessor(state, settings);
    for (int i = 0; i < 100; ++i) Run(); // smoothers settled
  }
  void Run() {
    if (lanes)
      ProcessCrossoverMonitor(state, settings, 0, inputs, outputs, kFrames, 2, nOut);
    else
      baseline::ProcessCrossoverMonitor(state, settings, 0, inputs, outputs, kFrames, 2, nOut);
  }
};

void RunStatic(benchmark::State& state, bool lanes) {
  const int mode = static_cast<int>(state.range(0));
  const int order = static_cast<int>(state.range(1));
  const LanePath path = static_cast<LanePath>(lanes ? state.range(2) : 0);
  if (lanes && SkipUnsupported(state, path)) return;
  auto fx = std::make_unique<ProcessorFixture>(mode, order, lanes, path);
  for (auto _ : state) {
    fx->Run();
    benchmark::DoNotOptimize(fx->out[0].data());
  }
}

// "XOver2 Freq." automated every block: the target jumps between 700 and 1400
// Hz, so the glide never arrives and the banks are redesigned every sample.
void RunGliding(benchmark::State& state, bool lanes) {
  const int order = static_cast<int>(state.range(0));
  const LanePath path = static_cast<LanePath>(lanes ? state.range(1) : 0);
  if (lanes && SkipUnsupported(state, path)) return;
  auto fx = std::make_unique<ProcessorFixture>(kModeStereo, order, lanes, path);
  bool up = false;
  for (auto _ : state) {
    up = !up;
    fx->settings.crossoverHz[1] = up ? 1400.0 : 700.0;
    fx->Run();
    benchmark::DoNotOptimize(fx->out[0].data());
  }
}

void BM_Baseline(benchmark::State& state) {
  RunStatic(state, false);
}
void BM_Lanes(benchmark::State& state) {
  RunStatic(state, true);
}
void BM_BaselineGliding(benchmark::State& state) {
  RunGliding(state, false);
}
void BM_LanesGliding(benchmark::State& state) {
  RunGliding(state, true);
}

// Two banks, cleared and designed at the default crossovers.
std::unique_ptr<CrossoverBank[]> DesignedBankPair(int order) {
  auto banks = std::make_unique<CrossoverBank[]>(2);
  ResetCrossoverBank(banks[0]);
  ResetCrossoverBank(banks[1]);
  DesignCrossoverBankPair(banks[0], banks[1], {200.0, 700.0, 2500.0, 8000.0}, order, kRate);
  return banks;
}

// The split alone: the baseline's scalar pair split, sample by sample.
void BM_SplitBaseline(benchmark::State& state) {
  const int order = static_cast<int>(state.range(0));
  auto banks = DesignedBankPair(order);
  const std::vector<double> in[2] = {Noise(1), Noise(2)};
  std::vector<double> out(kFrames);
  for (auto _ : state) {
    for (int n = 0; n < kFrames; ++n) {
      baseline::SplitBandsPair(banks[0], in[0][n], banks[1], in[1][n], order);
      out[n] = banks[0].bandOut[2] + banks[1].bandOut[2];
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

// The split alone on the lanes, chunk by chunk.
void BM_SplitLanes(benchmark::State& state) {
  const int order = static_cast<int>(state.range(0));
  const LanePath path = static_cast<LanePath>(state.range(1));
  if (SkipUnsupported(state, path)) return;
  auto banks = DesignedBankPair(order);
  auto lanes = std::make_unique<SplitLanes>();
  lanes->path = path;
  LoadLaneCoefficients(*lanes, banks[0], banks[1], order);
  LoadLaneHistories(*lanes, banks[0], banks[1]);
  ClearLaneDesigns(*lanes);
  const std::vector<double> in[2] = {Noise(1), Noise(2)};
  std::vector<double> out(kFrames);
  for (auto _ : state) {
    for (int start = 0; start < kFrames; start += SplitLanes::kChunk) {
      for (int i = 0; i < SplitLanes::kChunk; ++i) {
        lanes->input[0][i] = in[0][start + i];
        lanes->input[1][i] = in[1][start + i];
      }
      RunSplitLanes(*lanes, SplitLanes::kChunk);
      for (int i = 0; i < SplitLanes::kChunk; ++i)
        out[start + i] = lanes->bands[0][2][i] + lanes->bands[1][2][i];
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

// The fastest repetition: on a shared machine the others carry foreign load.
double Fastest(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}

void ModesAndOrders(benchmark::internal::Benchmark* b) {
  for (int mode = kModeStereo; mode <= kModeMultiChannel; ++mode)
    for (int order : {0, 1}) b->Args({mode, order});
}
void ModesOrdersAndPaths(benchmark::internal::Benchmark* b) {
  for (int mode = kModeStereo; mode <= kModeMultiChannel; ++mode)
    for (int order : {0, 1})
      for (int path = 0; path < kLanePathCount; ++path) b->Args({mode, order, path});
}
void OrdersAndPaths(benchmark::internal::Benchmark* b) {
  for (int order : {0, 1})
    for (int path = 0; path < kLanePathCount; ++path) b->Args({order, path});
}

BENCHMARK(BM_Baseline)->Apply(ModesAndOrders)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Lanes)->Apply(ModesOrdersAndPaths)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_BaselineGliding)->Arg(0)->Arg(1)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_LanesGliding)->Apply(OrdersAndPaths)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_SplitBaseline)->Arg(0)->Arg(1)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_SplitLanes)->Apply(OrdersAndPaths)->ComputeStatistics("min", Fastest);

} // namespace
