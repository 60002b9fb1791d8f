/*
 * Chooses the vector instruction set the lane split runs on and moves filter state between the two
 * crossover banks and the lanes. A LanePath comes from the CPU check and the VANTO_SIMD request.
 * LoadLaneCoefficients and LoadLaneHistories copy each step's cascades, as kStepCascades assigns
 * them, into lane columns. The path's kernels then run the chunk, and StoreLaneHistories writes
 * the histories and the last band outputs back. PrepareLaneDesigns completes the design tables
 * before a chunk with designs, and RunSplitLanes and RunMonitorChunk dispatch on the path stored
 * in the lanes.
 */
#include "dsp/SplitLanes.h"

#include "dsp/MonitorChunk.h"

#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace {

// Bank 0 is the left bank; any other value selects the right one.
const CrossoverBank& BankOf(const LaneCascade& lane, const CrossoverBank& left,
                            const CrossoverBank& right) {
  return lane.bank == 0 ? left : right;
}

// Sections whose history the lanes keep: every section some order ran since
// the histories were last loaded.
int HistorySections(const SplitLanes& lanes) {
  // historyPairs is set only by LoadLaneHistories, so a later LoadLaneCoefficients with another
  // order does not change how many sections StoreLaneHistories writes back.
  return 2 * lanes.historyPairs;
}

} // namespace

bool LanePathSupported(LanePath path) {
  // Fills the CPU feature data that __builtin_cpu_supports reads.
  __builtin_cpu_init();
  switch (path) {
  case LanePath::kSse2:
    return true;
  case LanePath::kAvx2:
    return __builtin_cpu_supports("avx2");
  case LanePath::kAvx512:
    // Both are required because the AVX-512 kernels also run groups of four lanes, which need the
    // VL forms.
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
  }
  return false;
}

LanePath FastestLanePath() {
  if (LanePathSupported(LanePath::kAvx512)) return LanePath::kAvx512;
  if (LanePathSupported(LanePath::kAvx2)) return LanePath::kAvx2;
  return LanePath::kSse2;
}

const char* LanePathName(LanePath path) {
  switch (path) {
  case LanePath::kSse2:
    return "SSE2";
  case LanePath::kAvx2:
    return "AVX2";
  case LanePath::kAvx512:
    return "AVX-512";
  }
  return "?";
}

LanePath RequestedLanePath(const char* request) {
  const LanePath widest = FastestLanePath();
  // No request picks the widest path without printing anything.
  if (request == nullptr || request[0] == '\0') return widest;
  static constexpr struct {
    const char* name;
    LanePath path;
  } kNames[] = {
      {"sse2", LanePath::kSse2}, {"avx2", LanePath::kAvx2}, {"avx512", LanePath::kAvx512}};
  for (const auto& entry : kNames) {
    // The comparison ignores case, so "AVX2" and "avx2" both select kAvx2.
    if (strcasecmp(request, entry.name) != 0) continue;
    if (LanePathSupported(entry.path)) return entry.path;
    std::fprintf(stderr, "VANTOnogpu: VANTO_SIMD=%s: this CPU lacks %s, using %s\n", request,
                 LanePathName(entry.path), LanePathName(widest));
    return widest;
  }
  std::fprintf(stderr, "VANTOnogpu: VANTO_SIMD=%s is not sse2, avx2 or avx512, using %s\n", request,
               LanePathName(widest));
  return widest;
}

LanePath InstanceLanePath() {
  return RequestedLanePath(std::getenv("VANTO_SIMD"));
}

void LoadLaneCoefficients(SplitLanes& lanes, const CrossoverBank& left, const CrossoverBank& right,
                          int32_t order) {
  lanes.pairs = ActiveSectionPairs(order);
  // A whole number of the widest vectors, for the pass that works designs out.
  const int fit = SplitLanes::kPoolSize / (SplitLanes::kPairValues * lanes.pairs) / 8 * 8;
  lanes.designCapacity = fit < SplitLanes::kMaxDesigns ? fit : SplitLanes::kMaxDesigns;
  for (int step = 0; step < SplitLanes::kSteps; ++step) {
    for (int lane = 0; lane < kStepLanes[step]; ++lane) {
      const LaneCascade& lc = kStepCascades[step][lane];
      const BiquadCascade& cascade = BankOf(lc, left, right).cascades[lc.cascade];
      // Only the sections the order runs are copied; higher sections in the lane columns keep
      // whatever they held before.
      for (int k = 0; k < 2 * lanes.pairs; ++k) {
        const BiquadSection& from = cascade.sections[k];
        SplitLanes::Section& to = lanes.steps[step].sections[k];
        to.b0[lane] = from.b0;
        to.b1[lane] = from.b1;
        to.b2[lane] = from.b2;
        to.a1[lane] = from.a1;
        to.a2[lane] = from.a2;
      }
    }
  }
}

void LoadLaneHistories(SplitLanes& lanes, const CrossoverBank& left, const CrossoverBank& right) {
  // Records how many pairs were loaded so that the store writes back the same sections.
  lanes.historyPairs = lanes.pairs;
  for (int step = 0; step < SplitLanes::kSteps; ++step) {
    for (int lane = 0; lane < kStepLanes[step]; ++lane) {
      const LaneCascade& lc = kStepCascades[step][lane];
      const BiquadCascade& cascade = BankOf(lc, left, right).cascades[lc.cascade];
      for (int k = 0; k < HistorySections(lanes); ++k) {
        const BiquadSection& from = cascade.sections[k];
        SplitLanes::Section& to = lanes.steps[step].sections[k];
        to.x1[lane] = from.inPrev1;
        to.x2[lane] = from.inPrev2;
        to.y1[lane] = from.outPrev1;
        to.y2[lane] = from.outPrev2;
      }
    }
  }
}

void StoreLaneHistories(const SplitLanes& lanes, CrossoverBank& left, CrossoverBank& right,
                        int32_t order, int frames) {
  for (int step = 0; step < SplitLanes::kSteps; ++step) {
    for (int lane = 0; lane < kStepLanes[step]; ++lane) {
      const LaneCascade& lc = kStepCascades[step][lane];
      BiquadCascade& cascade = (lc.bank == 0 ? left : right).cascades[lc.cascade];
      for (int k = 0; k < HistorySections(lanes); ++k) {
        const SplitLanes::Section& from = lanes.steps[step].sections[k];
        BiquadSection& to = cascade.sections[k];
        // A tick leaves its input and output both as the current and as the
        // first previous value.
        to.inPrev2 = from.x2[lane];
        to.inPrev1 = to.inCurrent = from.x1[lane];
        to.outPrev2 = from.y2[lane];
        to.outPrev1 = to.outCurrent = from.y1[lane];
      }
    }
  }
  for (int b = 0; b < 2; ++b) {
    CrossoverBank& bank = b == 0 ? left : right;
    bank.filterOrder = order;
    // Takes sample frames - 1, so frames must be at least 1.
    for (int k = 0; k < CrossoverBank::kBands; ++k) bank.bandOut[k] = lanes.bands[b][k][frames - 1];
  }
}

void PrepareLaneDesigns(SplitLanes& lanes, int frames) {
  for (int d = 0; d < lanes.designCount; ++d) {
    const BiquadAngle angle = MakeBiquadAngle(lanes.designHz[d], lanes.designRate[d]);
    lanes.designSin[d] = angle.sn;
    lanes.designCos[d] = angle.cs;
  }
  // Visits each set bit of designSlots, lowest first, by clearing it after use. For example,
  // 0b0101 yields slot 0, then slot 2.
  for (uint32_t slots = lanes.designSlots; slots != 0; slots &= slots - 1) {
    const int slot = __builtin_ctz(slots);
    // Samples from designMapped on have no new design, so they take the slot's latest pool offset.
    // After this, every sample below frames has an entry.
    for (int n = lanes.designMapped[slot]; n < frames; ++n)
      lanes.designAt[slot][n] = lanes.designLatest[slot];
  }
}

void RunSplitLanes(SplitLanes& lanes, int frames) {
  switch (lanes.path) {
  case LanePath::kAvx512:
    RunSplitLanesAvx512(lanes, frames);
    return;
  case LanePath::kAvx2:
    RunSplitLanesAvx2(lanes, frames);
    return;
  case LanePath::kSse2:
    RunSplitLanesSse2(lanes, frames);
    return;
  }
}

void RunMonitorChunk(SplitLanes& lanes, MonitorChunk& chunk, int frames) {
  switch (lanes.path) {
  case LanePath::kAvx512:
    RunMonitorChunkAvx512(lanes, chunk, frames);
    return;
  case LanePath::kAvx2:
    RunMonitorChunkAvx2(lanes, chunk, frames);
    return;
  case LanePath::kSse2:
    RunMonitorChunkSse2(lanes, chunk, frames);
    return;
  }
}
