#pragma once

#include "dsp/CrossoverBank.h"

#include <cstdint>

// The five-band split of both banks, run over a chunk of samples at a time
// with several cascades in the lanes of one vector instruction.
//
// The split is a chain of four steps. Within a step the cascades of both
// banks do not depend on each other, so each step ticks them side by side as
// lanes (4, 8, 8 and 12 of them); between steps the outputs are copied or
// summed into the next step's inputs exactly as SplitBands does. Each step
// runs over the whole chunk before the next one starts, which is possible
// because no value of the split feeds back into its inputs within a chunk; the
// per-sample chain of sections then no longer holds the processor up, and
// every lane computes the same operations in the same order as the scalar
// tick, so the results are the same bit for bit.
//
// The banks stay the state of record. For the length of a block the lanes hold
// a copy of their active sections (LoadLaneCoefficients, LoadLaneHistories)
// and give the histories back at its end (StoreLaneHistories). A crossover
// that moves within a chunk is handed over as new designs from a given sample
// on (AddLaneDesigns), which the lanes take at that sample; the processor
// brings the banks up to the same design at the end of the block.

// The instruction sets the lanes can run on.
enum class LanePath : int32_t {
  kSse2 = 0,  // two lanes per instruction; every x86-64 CPU has it
  kAvx2 = 1,  // four
  kAvx512 = 2 // eight; AVX-512 F, with VL for the groups of four lanes
};

inline constexpr int kLanePathCount = 3;

bool LanePathSupported(LanePath path);
// The widest path this CPU offers.
LanePath FastestLanePath();
const char* LanePathName(LanePath path);

// The path a new instance takes: the one `request` names ("sse2", "avx2" or
// "avx512", in any case) when the CPU runs it, otherwise the widest. An unknown
// name or a path the CPU lacks is told in one line on standard error; no
// request (null or empty) takes the widest silently.
LanePath RequestedLanePath(const char* request);
// RequestedLanePath of the environment variable VANTO_SIMD.
LanePath InstanceLanePath();

struct SplitLanes {
  static constexpr int kChunk = 128; // samples per run
  static constexpr int kSteps = 4;
  static constexpr int kLanes = 16; // lanes a step can hold
  static constexpr int kMaxDesigns = 512;
  static constexpr int kPoolSize = 8192;
  // Coefficients per section pair of a design: b0 b1 b2 a1 a2, each as the
  // low-pass's beside the high-pass's.
  static constexpr int kPairValues = 10;

  // One section of every lane of a step: coefficients and history.
  struct alignas(64) Section {
    double b0[kLanes], b1[kLanes], b2[kLanes], a1[kLanes], a2[kLanes];
    double x1[kLanes], x2[kLanes], y1[kLanes], y2[kLanes];
  };
  struct Step {
    Section sections[BiquadCascade::kSections];
  };

  // New designs of frequency slot `slot`, in force from sample `frame` of the chunk on.
  struct Design {
    int32_t frame;
    int32_t slot;
  };

  Step steps[kSteps];
  int32_t pairs = 1;        // section pairs each cascade runs
  int32_t historyPairs = 0; // section pairs whose history the lanes hold
  LanePath path = InstanceLanePath();

  // The chunk: the two inputs, the work rows of the steps, the band outputs
  // (bank, band, sample: a band's samples follow each other, for the mixing).
  alignas(64) double input[2][kChunk];
  alignas(64) double work[kChunk][kLanes];
  alignas(64) double bands[2][CrossoverBank::kBands][kChunk];

  Design designs[kMaxDesigns];
  int32_t designCount = 0;
  uint32_t designSlots = 0;   // the slots with designs in the chunk (bit k for f(k+1))
  int32_t designCapacity = 0; // designs a chunk can take at the current number of pairs
  // Each design's frequency and rate as handed over; the split works their
  // sines and cosines out for the whole chunk in one go (library calls in a
  // row overlap, one per sample among the glide's bookkeeping does not).
  double designHz[kMaxDesigns] = {};
  double designRate[kMaxDesigns] = {};
  // The sine and cosine of each design's angle, and the Q of each section
  // pair: the lane path works the coefficients out from them for all the
  // chunk's designs at once, into the pool: coefficient c (b0 b1 b2 a1 a2) of
  // pair j of design d at pool[((d * pairs + j) * 5 + c) * 2], the low-pass's
  // and beside it the high-pass's. Lanes run a slot's low-pass and high-pass
  // side by side, so a pair of them reads its coefficients as one vector.
  alignas(64) double designSin[kMaxDesigns] = {};
  alignas(64) double designCos[kMaxDesigns] = {};
  double pairQ[BiquadCascade::kSections / 2] = {};
  alignas(64) double pool[kPoolSize];
  // Per slot with designs, where in the pool the design in force at each
  // sample of the chunk starts (-1 before the slot's first design), so that
  // lanes taking a design every sample read it from there; filled as designs
  // come, up to designMapped, and completed by PrepareLaneDesigns.
  int32_t designAt[4][kChunk];
  int32_t designMapped[4] = {};
  int32_t designLatest[4] = {-1, -1, -1, -1}; // where the slot's latest design starts
};

// Lanes per step, and the bank (0 left, 1 right) and cascade of each lane.
inline constexpr int kStepLanes[SplitLanes::kSteps] = {4, 8, 8, 12};

struct LaneCascade {
  int8_t bank;
  int8_t cascade;
};

// Step 1: low-pass and high-pass at f2 of the input. Step 2: the f3 all-pass
// on the low branch, the f1 all-pass on the high branch. Step 3: the f4
// all-pass on the low branch, low-pass and high-pass at f3 on the high branch.
// Step 4: the split at f1, the f4 all-pass on band 2, the split at f4.
inline constexpr LaneCascade kStepCascades[SplitLanes::kSteps][SplitLanes::kLanes] = {
    {{0, 3}, {0, 2}, {1, 3}, {1, 2}},
    {{0, 11}, {0, 10}, {0, 13}, {0, 12}, {1, 11}, {1, 10}, {1, 13}, {1, 12}},
    {{0, 15}, {0, 14}, {0, 5}, {0, 4}, {1, 15}, {1, 14}, {1, 5}, {1, 4}},
    {{0, 1},
     {0, 0},
     {0, 17},
     {0, 16},
     {0, 7},
     {0, 6},
     {1, 1},
     {1, 0},
     {1, 17},
     {1, 16},
     {1, 7},
     {1, 6}},
};

// Copies the coefficients of the sections `order` runs from both banks.
void LoadLaneCoefficients(SplitLanes& lanes, const CrossoverBank& left, const CrossoverBank& right,
                          int32_t order);

// Copies the histories of the sections the lanes run from both banks.
void LoadLaneHistories(SplitLanes& lanes, const CrossoverBank& left, const CrossoverBank& right);

// Writes the histories back into both banks, with filterOrder and the band
// outputs of the last sample, the chunk's sample `frames` - 1. The lanes must
// have run at least one sample since their histories were loaded.
void StoreLaneHistories(const SplitLanes& lanes, CrossoverBank& left, CrossoverBank& right,
                        int32_t order, int frames);

// Starts a chunk: no designs yet.
inline void ClearLaneDesigns(SplitLanes& lanes) {
  lanes.designCount = 0;
  lanes.designSlots = 0;
  for (int slot = 0; slot < 4; ++slot) {
    lanes.designMapped[slot] = 0;
    lanes.designLatest[slot] = -1;
  }
}

// Whether the designs of all four slots would still fit into the chunk.
inline bool LaneDesignsHaveRoom(const SplitLanes& lanes) {
  return lanes.designCount + 4 <= lanes.designCapacity;
}

// Hands the lanes one slot's design at this frequency and rate, in force
// from `frame` on (a sample of the chunk the split then runs, at or after the
// last one handed over). The section pairs' Q must be in pairQ.
inline void AddLaneDesign(SplitLanes& lanes, int frame, int slot, double hz, double sampleRate) {
  const int d = lanes.designCount++;
  lanes.designSlots |= 1u << slot;
  lanes.designHz[d] = hz;
  lanes.designRate[d] = sampleRate;
  lanes.designs[d] = {frame, slot};
  // The slot's samples up to this one in designAt.
  const int end = frame < SplitLanes::kChunk ? frame : SplitLanes::kChunk;
  int32_t* at = lanes.designAt[slot];
  for (int n = lanes.designMapped[slot]; n < end; ++n) at[n] = lanes.designLatest[slot];
  lanes.designLatest[slot] = d * lanes.pairs * SplitLanes::kPairValues;
  if (end < SplitLanes::kChunk) {
    at[end] = lanes.designLatest[slot];
    lanes.designMapped[slot] = end + 1;
  }
}

// Hands the lanes designs of the slots PlanCrossoverDesign names for these
// settings (the record is what the lanes hold), in force from `frame` on.
inline void AddLaneDesigns(SplitLanes& lanes, CrossoverDesignRecord& record, int frame,
                           const double (&hz)[4], int32_t order, double sampleRate) {
  uint32_t slots = PlanCrossoverDesign(record, hz, order, sampleRate);
  if (slots == 0) return;
  for (int j = 0; j < lanes.pairs; ++j) lanes.pairQ[j] = record.pairQ[j];
  for (; slots != 0; slots &= slots - 1) {
    const int slot = __builtin_ctz(slots);
    AddLaneDesign(lanes, frame, slot, record.hz[slot], sampleRate);
  }
}

// Before a chunk of `frames` samples is split with designs: the sine and
// cosine of every design (MakeBiquadAngle of its frequency and rate) into
// designSin and designCos, and the rest of designAt. The split calls it.
void PrepareLaneDesigns(SplitLanes& lanes, int frames);

// Splits `frames` (1 to kChunk) samples of input[0] and input[1] into bands,
// taking each design at its sample. The designs' coefficients are worked out
// first, bit for bit as DesignPassFilterPair gives them.
void RunSplitLanes(SplitLanes& lanes, int frames);

// The same on one path; the path must be supported.
void RunSplitLanesSse2(SplitLanes& lanes, int frames);
void RunSplitLanesAvx2(SplitLanes& lanes, int frames);
void RunSplitLanesAvx512(SplitLanes& lanes, int frames);
