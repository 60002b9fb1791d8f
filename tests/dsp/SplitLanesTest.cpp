#include "dsp/SplitLanes.h"

#include "bench/baseline/BaselineMonitor.h"
#include "dsp/BankCompare.h"
#include "dsp/CrossoverMonitor.h"
#include "dsp/MonitorMatrix.h"
#include "dsp/ProcessorRequests.h"
#include "dsp/ProcessorSetup.h"
#include "support/ScopedEnvVar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// Every lane path against the plain design path: the same outputs and the
// same bank state, bit for bit. Each path is its own test, skipped with a
// message on a CPU without its instructions.
namespace {

class LanePaths : public ::testing::TestWithParam<LanePath> {
protected:
  void SetUp() override {
    if (!LanePathSupported(GetParam()))
      GTEST_SKIP() << LanePathName(GetParam()) << " is not available on this CPU";
  }
};

std::string PathName(const ::testing::TestParamInfo<LanePath>& info) {
  const std::string name = LanePathName(info.param);
  return name == "AVX-512" ? "AVX512" : name;
}

// The slots (bit k for f(k+1)) whose crossovers move at sample n of chunk
// number `index`, `length` samples long; called once per sample, in order.
using MoveRule = std::function<uint32_t(int index, int length, int n)>;

// The lane split of two banks against SplitBands on each, sample by sample,
// chunk by chunk, with the crossovers `moves` names moved by up to 1% and
// their designs taken at their samples as DesignCrossoverBank would make them
// there (as long as the lanes have room). Then every history the lanes ran
// must come back.
void ExpectPlainSplit(LanePath path, int order, const std::vector<int>& chunks, std::mt19937& rng,
                      const MoveRule& moves) {
  constexpr double kFs = 48000.0;
  double hz[4] = {200.0, 700.0, 2500.0, 8000.0};
  auto plainL = std::make_unique<CrossoverBank>();
  auto plainR = std::make_unique<CrossoverBank>();
  DesignCrossoverBank(*plainL, hz[0], hz[1], hz[2], hz[3], order, kFs);
  *plainR = *plainL;
  auto lanes = std::make_unique<SplitLanes>();
  lanes->path = path;
  CrossoverDesignRecord record;
  PlanCrossoverDesign(record, hz, order, kFs);
  LoadLaneCoefficients(*lanes, *plainL, *plainR, order);
  LoadLaneHistories(*lanes, *plainL, *plainR);

  std::uniform_real_distribution<double> sample(-1.0, 1.0);
  for (size_t index = 0; index < chunks.size(); ++index) {
    const int chunk = chunks[index];
    ClearLaneDesigns(*lanes);
    std::vector<double> xl(chunk), xr(chunk);
    std::vector<std::vector<double>> designed(chunk);
    for (int n = 0; n < chunk; ++n) {
      xl[n] = lanes->input[0][n] = sample(rng);
      xr[n] = lanes->input[1][n] = n % 9 == 0 ? 1.0 : 0.0;
      const uint32_t slots = moves(static_cast<int>(index), chunk, n);
      if (slots == 0 || !LaneDesignsHaveRoom(*lanes)) continue;
      for (int slot = 0; slot < 4; ++slot)
        if (slots & (1u << slot)) hz[slot] *= 1.0 + 0.01 * sample(rng);
      AddLaneDesigns(*lanes, record, n, hz, order, kFs);
      designed[n].assign(hz, hz + 4);
    }
    RunSplitLanes(*lanes, chunk);
    for (int n = 0; n < chunk; ++n) {
      if (!designed[n].empty()) {
        const double* f = designed[n].data();
        DesignCrossoverBank(*plainL, f[0], f[1], f[2], f[3], order, kFs);
        DesignCrossoverBank(*plainR, f[0], f[1], f[2], f[3], order, kFs);
      }
      SplitBands(*plainL, xl[n], order);
      SplitBands(*plainR, xr[n], order);
      for (int k = 0; k < CrossoverBank::kBands; ++k) {
        ASSERT_TRUE(SameBits(lanes->bands[0][k][n], plainL->bandOut[k]))
            << "chunk " << index << " sample " << n << " band " << k;
        ASSERT_TRUE(SameBits(lanes->bands[1][k][n], plainR->bandOut[k]))
            << "chunk " << index << " sample " << n << " band " << k;
      }
    }
  }
  auto left = std::make_unique<CrossoverBank>(*plainL);
  auto right = std::make_unique<CrossoverBank>(*plainR);
  ResetCrossoverBank(*left); // every history the lanes ran must come back
  ResetCrossoverBank(*right);
  StoreLaneHistories(*lanes, *left, *right, order, chunks.back());
  const int ran = 2 * ActiveSectionPairs(order);
  for (int c = 0; c < CrossoverBank::kCascades; ++c) {
    if (c == 8 || c == 9) continue; // the three-band all-pass, not part of the split
    for (int s = 0; s < ran; ++s) {
      ASSERT_TRUE(SameHistory(left->cascades[c].sections[s], plainL->cascades[c].sections[s]))
          << "cascade " << c << " section " << s;
      ASSERT_TRUE(SameHistory(right->cascades[c].sections[s], plainR->cascades[c].sections[s]))
          << "cascade " << c << " section " << s;
    }
  }
  for (int k = 0; k < CrossoverBank::kBands; ++k) EXPECT_EQ(left->bandOut[k], plainL->bandOut[k]);
  EXPECT_EQ(left->filterOrder, order);
}

// Designs at random samples: none, one slot, or several slots at the same
// sample; chunks from 1 sample (shorter than the skew of the sections) to a
// full one, orders from the product's two to the deepest cascade.
TEST_P(LanePaths, SplitIsThePlainSplitWithDesignsAtTheirSamples) {
  for (int order : {0, 1, 2, 3, 7}) {
    SCOPED_TRACE("order " + std::to_string(order));
    std::mt19937 rng(order + 1);
    ExpectPlainSplit(GetParam(), order, {1, 2, 3, 5, SplitLanes::kChunk, 77, 1, 128, 4, 100}, rng,
                     [&](int, int length, int n) -> uint32_t {
                       const int what = std::uniform_int_distribution<int>(0, 5)(rng);
                       if (what < 3) return 0;
                       return what == 5 ? 0xFu : 1u << ((n + length) % 4);
                     });
  }
}

// Gliding crossovers: a design every sample, which lanes of one slot read
// straight from the pool, in every chunk but the second (which runs with the
// designs the first left); glides that arrive or set off within a chunk, and
// several at once, where lanes of two slots blend them.
TEST_P(LanePaths, SplitIsThePlainSplitWhileCrossoversGlide) {
  struct Glide {
    const char* name;
    uint32_t slots;
    int fromEighth, toEighth; // the samples of a chunk that move, in eighths of it
  };
  const Glide glides[] = {
      {"f1 glides", 0x1, 0, 8},
      {"f2 glides", 0x2, 0, 8},
      {"f3 glides", 0x4, 0, 8},
      {"f4 glides", 0x8, 0, 8},
      {"f1 and f4 glide", 0x9, 0, 8},
      {"all four glide", 0xF, 0, 8},
      {"f3 arrives mid-chunk", 0x4, 0, 3},
      {"f2 sets off mid-chunk", 0x2, 5, 8},
  };
  for (int order : {0, 1, 3}) {
    for (const Glide& g : glides) {
      SCOPED_TRACE("order " + std::to_string(order) + ", " + g.name);
      std::mt19937 rng(order + 11);
      ExpectPlainSplit(GetParam(), order, {128, 100, 128, 1, 3, 77, 128}, rng,
                       [&](int index, int length, int n) -> uint32_t {
                         const bool moves =
                             8 * n >= g.fromEighth * length && 8 * n < g.toEighth * length;
                         return index != 1 && moves ? g.slots : 0;
                       });
    }
  }
}

// The processor on a lane path against the processor it replaced, on the same
// settings, block by block: random modes, slopes, layouts, bypass, side chain,
// dim, volume and crossover moves (gliding, or at once on request as under Pro
// Tools), slope changes with and without a redesign, rate changes and block
// sizes across the chunk length, noise and silence. Outputs, both banks, the
// smoothers and the last matrix pair must agree bit for bit.
TEST_P(LanePaths, ProcessorIsTheBaselineBitForBit) {
  MonitorSettings settings;
  auto lanes = std::make_unique<MonitorProcessorState>();
  lanes->lanes.path = GetParam();
  lanes->lastSampleRate = 44100.0;
  InitProcessorOnConstruction(*lanes, settings);
  auto base = std::make_unique<MonitorProcessorState>(*lanes);

  std::mt19937 rng(99);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto real = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  std::vector<double> in[4], outLanes[10], outBase[10];
  double rate = 48000.0;
  for (int block = 0; block < 300; ++block) {
    SCOPED_TRACE("block " + std::to_string(block));
    if (block == 0 || pick(0, 30) == 0) { // the host's rate or block size
      rate = block == 0 ? 48000.0 : std::vector<double>{22050.0, 44100.0, 96000.0}[pick(0, 2)];
      for (MonitorProcessorState* s : {lanes.get(), base.get()})
        if (TakeChangedRateAndBlockSize(*s, rate, 512)) ReinitProcessor(*s, settings);
    }
    settings.processingMode = pick(0, 5);
    settings.monitorMode = pick(0, 4);
    settings.monitorPlacement = pick(0, 3);
    settings.bypass = pick(0, 4) == 0;
    settings.swapLeftRight = pick(0, 1);
    settings.sideChainEnabled = pick(0, 1);
    settings.sideChainMonitor = pick(0, 3) == 0;
    settings.outputVolumeDb = real(-30.0, 6.0);
    for (int k = 0; k < 5; ++k) {
      settings.bandGain[k] = pick(0, 3) > 0;
      settings.channelRoute[k] = pick(0, 4);
    }
    const int hostId = pick(0, 5) == 0 ? kHostIdProTools : 0;
    if (pick(0, 5) == 0) {
      settings.filterSlope = pick(0, 1);
      if (pick(0, 1)) { // a slope change as the handler makes it; otherwise read unasked
        RequestBankRedesign(*lanes);
        RequestBankRedesign(*base);
      }
    }
    if (pick(0, 2) == 0) {
      double f = real(20.0, 2000.0);
      for (int k = 0; k < 4; ++k) {
        settings.crossoverHz[k] = f;
        f = real(f + 1.0, f * 4.0 + 10.0);
      }
      if (hostId == kHostIdProTools) {
        RequestBankRedesign(*lanes);
        RequestBankRedesign(*base);
      }
    }
    if (pick(0, 4) == 0) {
      const double dim = real(0.0, 1.0);
      RequestDimTarget(*lanes, dim);
      RequestDimTarget(*base, dim);
    }
    const int frames = pick(0, 3) == 0 ? pick(1, 8) : pick(1, 700);
    const int nIn = pick(1, 4);
    const int nOut = pick(1, 10);
    double* inPtrs[4];
    double* lanePtrs[10];
    double* basePtrs[10];
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    for (int c = 0; c < 4; ++c) {
      in[c].resize(frames);
      // Now and then silence with zeros of both signs, where a sum's order decides the sign.
      const bool silent = pick(0, 7) == 0;
      for (double& x : in[c]) x = silent ? (pick(0, 1) ? 0.0 : -0.0) : noise(rng);
      inPtrs[c] = in[c].data();
    }
    for (int c = 0; c < 10; ++c) {
      outLanes[c].assign(frames, 0.0);
      outBase[c].assign(frames, 0.0);
      lanePtrs[c] = outLanes[c].data();
      basePtrs[c] = outBase[c].data();
    }
    ProcessCrossoverMonitor(*lanes, settings, hostId, inPtrs, lanePtrs, frames, nIn, nOut);
    baseline::ProcessCrossoverMonitor(*base, settings, hostId, inPtrs, basePtrs, frames, nIn, nOut);
    for (int c = 0; c < 10; ++c)
      for (int n = 0; n < frames; ++n)
        ASSERT_TRUE(SameBits(outLanes[c][n], outBase[c][n]))
            << "output " << c << " sample " << n << ": " << outLanes[c][n] << " against "
            << outBase[c][n];
    ASSERT_TRUE(SameBankCoefficients(lanes->bankLeft, base->bankLeft));
    ASSERT_TRUE(SameBankCoefficients(lanes->bankRight, base->bankRight));
    ASSERT_TRUE(SameBankHistories(lanes->bankLeft, base->bankLeft));
    ASSERT_TRUE(SameBankHistories(lanes->bankRight, base->bankRight));
    for (int k = 0; k < CrossoverBank::kBands; ++k)
      ASSERT_TRUE(SameBits(lanes->bankLeft.bandOut[k], base->bankLeft.bandOut[k]));
    ASSERT_EQ(lanes->bankLeft.filterOrder, base->bankLeft.filterOrder);
    ASSERT_TRUE(SameBits(lanes->dimRamp.current, base->dimRamp.current));
    ASSERT_TRUE(SameBits(lanes->outputPair[0], base->outputPair[0]));
    ASSERT_TRUE(SameBits(lanes->outputPair[1], base->outputPair[1]));
    for (int k = 0; k < CrossoverBank::kBands; ++k)
      ASSERT_TRUE(SameBits(lanes->bandGainSmoothers[k].state, base->bandGainSmoothers[k].state));
    ASSERT_TRUE(SameBits(lanes->allBandsSmoother.state, base->allBandsSmoother.state));
    ASSERT_TRUE(SameBits(lanes->bypassSmoother.state, base->bypassSmoother.state));
    ASSERT_TRUE(SameBits(lanes->sideChainSmoother.state, base->sideChainSmoother.state));
  }
}

// One crossover automated as a host does it, its setting moved every block so
// that it glides on and on while the others stay: the common automation,
// where the moving glide is stepped on its own. Each crossover and both
// slopes, blocks of assorted lengths; the lane path must follow the baseline
// bit for bit, outputs and banks.
TEST_P(LanePaths, OneAutomatedCrossoverIsTheBaselineBitForBit) {
  const int lengths[] = {512, 97, 128, 1, 300, 64};
  for (int order : {0, 1}) {
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE("order " + std::to_string(order) + ", crossover " + std::to_string(k + 1));
      MonitorSettings settings;
      settings.filterSlope = order;
      const double setting = settings.crossoverHz[k];
      auto lanes = std::make_unique<MonitorProcessorState>();
      lanes->lanes.path = GetParam();
      lanes->lastSampleRate = 44100.0;
      InitProcessorOnConstruction(*lanes, settings);
      if (TakeChangedRateAndBlockSize(*lanes, 48000.0, 512)) ReinitProcessor(*lanes, settings);
      auto base = std::make_unique<MonitorProcessorState>(*lanes);
      std::mt19937 rng(k + 5);
      std::uniform_real_distribution<double> noise(-1.0, 1.0);
      std::vector<double> in[2], outLanes[2], outBase[2];
      for (int block = 0; block < 24; ++block) {
        const int frames = lengths[block % std::size(lengths)];
        settings.crossoverHz[k] = setting * (block % 2 ? 1.3 : 0.8) * (1.0 + 0.01 * block);
        double *inPtrs[2], *lanePtrs[2], *basePtrs[2];
        for (int c = 0; c < 2; ++c) {
          in[c].resize(frames);
          for (double& x : in[c]) x = noise(rng);
          outLanes[c].assign(frames, 0.0);
          outBase[c].assign(frames, 0.0);
          inPtrs[c] = in[c].data();
          lanePtrs[c] = outLanes[c].data();
          basePtrs[c] = outBase[c].data();
        }
        ProcessCrossoverMonitor(*lanes, settings, 0, inPtrs, lanePtrs, frames, 2, 2);
        baseline::ProcessCrossoverMonitor(*base, settings, 0, inPtrs, basePtrs, frames, 2, 2);
        for (int c = 0; c < 2; ++c)
          for (int n = 0; n < frames; ++n)
            ASSERT_TRUE(SameBits(outLanes[c][n], outBase[c][n]))
                << "block " << block << " output " << c << " sample " << n;
        ASSERT_TRUE(SameBankCoefficients(lanes->bankLeft, base->bankLeft)) << "block " << block;
        ASSERT_TRUE(SameBankHistories(lanes->bankRight, base->bankRight)) << "block " << block;
        ASSERT_TRUE(SameBits(lanes->crossoverGlides[k].current, base->crossoverGlides[k].current));
      }
    }
  }
}

// Fades that overlap within a chunk, where the lanes keep one branch or the
// other per sample and the all-bands smoother steps only on samples not
// bypassed: from settled settings, one change, then blocks of an odd length
// through the fades, and once settled back to the first settings. The lane path must follow the
// baseline bit for bit.
TEST_P(LanePaths, OverlappingFadesAreTheBaselineBitForBit) {
  using Change = void (*)(MonitorSettings&);
  struct Scenario {
    const char* name;
    int nIn, nOut;
    Change before, after;
  };
  const Scenario scenarios[] = {
      {"all bands pass as bypass engages", 2, 2, [](MonitorSettings& s) { s.bandGain[3] = 0.0; },
       [](MonitorSettings& s) {
         s.bandGain[3] = 1.0;
         s.bypass = 1;
       }},
      {"a band muted as bypass releases, Mid/Sum, Side/Diff monitor", 2, 2,
       [](MonitorSettings& s) {
         s.processingMode = kModeMidSum;
         s.monitorMode = kMonitorSideDiff;
         s.bypass = 1;
       },
       [](MonitorSettings& s) {
         s.bandGain[0] = 0.0;
         s.bypass = 0;
       }},
      {"bypass releases in MultiChannel, bands sharing pairs", 2, 10,
       [](MonitorSettings& s) {
         s.processingMode = kModeMultiChannel;
         for (int k = 0; k < 5; ++k) s.channelRoute[k] = (k * 3) % 4;
         s.monitorPlacement = kPlacementRight;
         s.bypass = 1;
       },
       [](MonitorSettings& s) { s.bypass = 0; }},
      {"side chain monitored on one output", 3, 1,
       [](MonitorSettings& s) { s.sideChainEnabled = 1; },
       [](MonitorSettings& s) { s.sideChainMonitor = 1; }},
      {"side chain released, Left monitor centred, swap", 4, 2,
       [](MonitorSettings& s) {
         s.sideChainEnabled = 1;
         s.sideChainMonitor = 1;
         s.monitorMode = kMonitorLeft;
         s.monitorPlacement = kPlacementCenter;
         s.swapLeftRight = 1;
       },
       [](MonitorSettings& s) { s.sideChainMonitor = 0; }},
  };
  for (const Scenario& sc : scenarios) {
    SCOPED_TRACE(sc.name);
    MonitorSettings settings;
    sc.before(settings);
    auto lanes = std::make_unique<MonitorProcessorState>();
    lanes->lanes.path = GetParam();
    lanes->lastSampleRate = 44100.0;
    InitProcessorOnConstruction(*lanes, settings);
    if (TakeChangedRateAndBlockSize(*lanes, 48000.0, 512)) ReinitProcessor(*lanes, settings);
    auto base = std::make_unique<MonitorProcessorState>(*lanes);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    constexpr int kFrames = 331;
    std::vector<double> in[4], outLanes[10], outBase[10];
    double *inPtrs[4], *lanePtrs[10], *basePtrs[10];
    for (int c = 0; c < 4; ++c) {
      in[c].resize(kFrames);
      inPtrs[c] = in[c].data();
    }
    for (int c = 0; c < 10; ++c) {
      outLanes[c].resize(kFrames);
      outBase[c].resize(kFrames);
      lanePtrs[c] = outLanes[c].data();
      basePtrs[c] = outBase[c].data();
    }
    const MonitorSettings first = settings;
    for (int block = 0; block < 120; ++block) {
      if (block == 30) sc.after(settings); // settled by now
      if (block == 75) settings = first;   // and back to values settled before
      for (auto& channel : in)
        for (double& x : channel) x = noise(rng);
      ProcessCrossoverMonitor(*lanes, settings, 0, inPtrs, lanePtrs, kFrames, sc.nIn, sc.nOut);
      baseline::ProcessCrossoverMonitor(*base, settings, 0, inPtrs, basePtrs, kFrames, sc.nIn,
                                        sc.nOut);
      for (int c = 0; c < sc.nOut; ++c)
        for (int n = 0; n < kFrames; ++n)
          ASSERT_TRUE(SameBits(outLanes[c][n], outBase[c][n]))
              << "block " << block << " output " << c << " sample " << n;
      ASSERT_TRUE(SameBits(lanes->allBandsSmoother.state, base->allBandsSmoother.state))
          << "block " << block;
    }
  }
}

// A smoother set straight to a new value by a reset, settled there from the
// reset's first sample on: the chunk must take the new value, not keep the
// settled one it held before.
TEST_P(LanePaths, ValuesSetByAResetAreTheBaselineBitForBit) {
  MonitorSettings settings;
  auto lanes = std::make_unique<MonitorProcessorState>();
  lanes->lanes.path = GetParam();
  lanes->lastSampleRate = 48000.0;
  InitProcessorOnConstruction(*lanes, settings);
  auto base = std::make_unique<MonitorProcessorState>(*lanes);
  constexpr int kFrames = 2048; // a smoother takes some 20000 samples to settle exactly
  std::vector<double> in[2], outLanes[2], outBase[2];
  double *inPtrs[2], *lanePtrs[2], *basePtrs[2];
  for (int c = 0; c < 2; ++c) {
    in[c].assign(kFrames, 0.0);
    for (int n = 0; n < kFrames; ++n) in[c][n] = std::sin(0.01 * (n + 1) * (c + 1));
    outLanes[c].resize(kFrames);
    outBase[c].resize(kFrames);
    inPtrs[c] = in[c].data();
    lanePtrs[c] = outLanes[c].data();
    basePtrs[c] = outBase[c].data();
  }
  for (int block = 0; block < 30; ++block) {
    if (block == 20) { // every band gain settled at 1; band 3 muted and the state reset
      settings.bandGain[3] = 0.0;
      InitProcessorOnConstruction(*lanes, settings);
      InitProcessorOnConstruction(*base, settings);
    }
    ProcessCrossoverMonitor(*lanes, settings, 0, inPtrs, lanePtrs, kFrames, 2, 2);
    baseline::ProcessCrossoverMonitor(*base, settings, 0, inPtrs, basePtrs, kFrames, 2, 2);
    for (int c = 0; c < 2; ++c)
      for (int n = 0; n < kFrames; ++n)
        ASSERT_TRUE(SameBits(outLanes[c][n], outBase[c][n]))
            << "block " << block << " output " << c << " sample " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPath, LanePaths,
                         ::testing::Values(LanePath::kSse2, LanePath::kAvx2, LanePath::kAvx512),
                         PathName);

// VANTO_SIMD picks a new instance's path: a path the CPU has is taken as
// named; an unknown name or a path the CPU lacks falls back to the widest with
// one line on standard error; unset or empty takes the widest silently.
TEST(LanePath, VantoSimdPicksTheInstancePath) {
  EXPECT_TRUE(LanePathSupported(LanePath::kSse2));
  const LanePath widest = LanePathSupported(LanePath::kAvx512) ? LanePath::kAvx512
                          : LanePathSupported(LanePath::kAvx2) ? LanePath::kAvx2
                                                               : LanePath::kSse2;
  const auto ifSupported = [&](LanePath p) { return LanePathSupported(p) ? p : widest; };
  struct Case {
    const char* value; // null: unset
    LanePath expected;
    bool complaint;
  };
  const Case cases[] = {
      {nullptr, widest, false},
      {"", widest, false},
      {"sse2", LanePath::kSse2, false},
      {"SSE2", LanePath::kSse2, false},
      {"avx2", ifSupported(LanePath::kAvx2), !LanePathSupported(LanePath::kAvx2)},
      {"avx512", ifSupported(LanePath::kAvx512), !LanePathSupported(LanePath::kAvx512)},
      {"avx-512", widest, true},
      {"neon", widest, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? std::string("VANTO_SIMD=") + c.value : "VANTO_SIMD unset");
    ScopedEnvVar simd("VANTO_SIMD", c.value);
    ::testing::internal::CaptureStderr();
    auto state = std::make_unique<MonitorProcessorState>();
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(state->lanes.path, c.expected) << LanePathName(state->lanes.path);
    if (c.complaint) {
      EXPECT_NE(told.find(c.value), std::string::npos) << told;
      EXPECT_NE(told.find(LanePathName(widest)), std::string::npos) << told;
      EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    } else {
      EXPECT_EQ(told, "");
    }
  }
}

// The files built for AVX2 and AVX-512 may share no function with the rest:
// the linker keeps one copy of a function that several files define (an
// inline function not inlined, a template instance), and if it kept the one
// built with wider instructions, a CPU without them would run it. So each of
// those files defines only its entry points (the split, the whole chunk) as
// global functions; everything else is local to it (constant tables are data,
// which any CPU reads).
// The archive's symbols are listed at build time by the toolchain's nm
// ("nm -A --defined-only"), so that the test reads the same on every platform.
TEST(LanePath, WideInstructionFilesShareNoFunction) {
  std::ifstream listing(VANTO_PRODUCT_SYMBOLS);
  ASSERT_TRUE(listing.good()) << VANTO_PRODUCT_SYMBOLS;
  std::string text;
  int entries = 0;
  int members = 0;
  while (std::getline(listing, text)) {
    for (const char* isa : {"Avx2", "Avx512"}) {
      // The member is "SplitLanes<isa>.cpp.o" (ELF) or "...cpp.obj" (PE).
      const size_t member = text.find(std::string("SplitLanes") + isa + ".cpp.o");
      if (member == std::string::npos) continue;
      ++members;
      // "archive:member:value type name"
      std::istringstream fields(text.substr(text.find(':', member) + 1));
      std::string value, type, name;
      fields >> value >> type >> name;
      const bool entry = name.find(std::string("RunSplitLanes") + isa) != std::string::npos ||
                         name.find(std::string("RunMonitorChunk") + isa) != std::string::npos;
      if (type == "T" && entry) {
        ++entries;
        continue;
      }
      const bool local = type.size() == 1 && std::islower(static_cast<unsigned char>(type[0])) &&
                         type != "u" && type != "v" && type != "w";
      // Constant data shared between files: unique global data on ELF ("u"),
      // read-only data of a pick-any section on PE ("R").
      const bool sharedData = type == "u" || type == "R";
      const bool tableData = sharedData && name.rfind("kStep", 0) == 0;
      const bool slotData = sharedData && name == "kCascadeSlot";
      // The pointer to the C++ unwinding routine, data that a file with any
      // clean-up on unwinding carries (instrumented builds add such clean-ups).
      const bool unwindData = type == "V" && name == "DW.ref.__gxx_personality_v0";
      // Debugging information, which PE lists as section symbols.
      const bool debugData = type == "N";
      EXPECT_TRUE(local || tableData || slotData || unwindData || debugData)
          << isa << ": " << type << " " << name;
    }
  }
  EXPECT_GT(members, 2);
  EXPECT_EQ(entries, 4);
}

} // namespace
