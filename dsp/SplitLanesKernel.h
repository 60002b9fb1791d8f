#pragma once

// The vector code of the lane split, included only by the files that compile
// it for one instruction set each (SplitLanesSse2.cpp, SplitLanesAvx2.cpp,
// SplitLanesAvx512.cpp). Every function here is a template on that file's
// instruction-set tag, a type of its own file, so no file shares an inline
// function with another built for different instructions: a CPU without AVX
// never reaches AVX code through a merged copy. Vectors are GCC vector
// extensions; the files are compiled with -ffp-contract=off, so a
// multiplication followed by an addition stays two roundings, as in the
// scalar tick.

#include "dsp/SplitLanes.h"

#include <type_traits>
#include <utility>

namespace lanes_kernel {

template <class Isa, int W> struct Vec {
  typedef double Type __attribute__((vector_size(W * sizeof(double))));
};

template <class Isa, int W> inline typename Vec<Isa, W>::Type Load(const double* p) {
  typename Vec<Isa, W>::Type v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

template <class Isa, int W> inline void Store(double* p, const typename Vec<Isa, W>::Type& v) {
  __builtin_memcpy(p, &v, sizeof v);
}

template <class Isa, int W> struct Mask {
  typedef long long Type __attribute__((vector_size(W * sizeof(long long))));
};

// The designs a group of W lanes takes during a chunk: those of its slots, in
// the order of their samples, with the lanes each applies to.
template <class Isa, int W> struct GroupDesigns {
  typename Mask<Isa, W>::Type lowPass[4]; // per slot: lanes that are its low-pass
  typename Mask<Isa, W>::Type highPass[4];
  bool everyLane[4]; // per slot: every lane is one of its cascades
  const SplitLanes::Design* list[SplitLanes::kMaxDesigns];
  int count = 0;
};

template <class Isa, int W> inline typename Vec<Isa, W>::Type Splat(double x) {
  if constexpr (W == 2)
    return typename Vec<Isa, W>::Type{x, x};
  else if constexpr (W == 4)
    return typename Vec<Isa, W>::Type{x, x, x, x};
  else
    return typename Vec<Isa, W>::Type{x, x, x, x, x, x, x, x};
}

// The running state of Depth sections in series, sections first to first +
// Depth - 1 of a step, on W lanes from lane0, over the work rows: each row's
// lane value is the first section's input, and the last section's output
// replaces it. Each lane computes TickBiquad's expression in its order.
//
// The sections run skewed: in turn i, section k takes sample i - k, the
// output its predecessor produced in the turn before. So the sections of one
// turn do not wait for each other, and a turn takes about as long as one
// section rather than Depth of them in a row.
//
// A section's input is its predecessor's last output, which that section,
// a sample ahead, has not yet replaced when this one ticks. The output of two
// samples before is the one value a section does not need at once: with
// sixteen vector registers (SSE2, AVX2) it waits in a row of outputs in
// memory, since with it in registers too the histories of four sections
// outgrow the registers and the compiler's spills fall on the outputs each
// section waits for. With thirty-two (AVX-512) it stays in a register.
template <class Isa, int W, int Depth> struct SkewedSections {
  using V = typename Vec<Isa, W>::Type;
  static constexpr bool kY2InRegisters = Isa::kWidth >= 8;
  // The outputs, apart from the registers so that they stay registers:
  // sample n of section k at rows[k][n + 2], the two before the chunk in front.
  using Rows = double[kY2InRegisters ? 1 : Depth][kY2InRegisters ? 1 : SplitLanes::kChunk + 2][W];
  SplitLanes::Section* sections;
  int lane0;
  Rows& rows;
  V x1[Depth], x2[Depth], y1[Depth], y2[Depth];

  SkewedSections(SplitLanes& lanes, int step, int lane, int first, Rows& outputs)
      : sections(lanes.steps[step].sections + first), lane0(lane), rows(outputs) {
#pragma GCC unroll 16
    for (int k = 0; k < Depth; ++k) {
      const SplitLanes::Section& s = sections[k];
      x1[k] = Load<Isa, W>(s.x1 + lane0);
      x2[k] = Load<Isa, W>(s.x2 + lane0);
      y1[k] = Load<Isa, W>(s.y1 + lane0);
      y2[k] = Load<Isa, W>(s.y2 + lane0);
      if constexpr (!kY2InRegisters) {
        Store<Isa, W>(rows[k][1], y1[k]);
        Store<Isa, W>(rows[k][0], y2[k]);
      }
    }
  }

  // Section k at sample n with coefficients c (b0 b1 b2 a1 a2).
  __attribute__((always_inline)) void Tick(int k, int n, const V* c,
                                           double (*work)[SplitLanes::kLanes]) {
    const V offset = Splat<Isa, W>(kAntiDenormal);
    const V x = k == 0 ? Load<Isa, W>(work[n] + lane0) : y1[k == 0 ? 0 : k - 1];
    const V xo = x + offset;
    const V before = kY2InRegisters ? y2[k] : Load<Isa, W>(rows[k][kY2InRegisters ? 0 : n]);
    const V y = c[0] * xo + c[1] * x1[k] + c[2] * x2[k] - c[3] * y1[k] - c[4] * before + offset;
    x2[k] = x1[k];
    x1[k] = xo;
    if constexpr (kY2InRegisters)
      y2[k] = y1[k];
    else
      Store<Isa, W>(rows[k][n + 2], y);
    y1[k] = y;
    if (k == Depth - 1) Store<Isa, W>(work[n] + lane0, y);
  }

  // Gives the histories back after `frames` samples.
  void Save(int frames) {
#pragma GCC unroll 16
    for (int k = 0; k < Depth; ++k) {
      SplitLanes::Section& s = sections[k];
      Store<Isa, W>(s.x1 + lane0, x1[k]);
      Store<Isa, W>(s.x2 + lane0, x2[k]);
      Store<Isa, W>(s.y1 + lane0, y1[k]);
      Store<Isa, W>(s.y2 + lane0,
                    kY2InRegisters ? y2[k] : Load<Isa, W>(rows[k][kY2InRegisters ? 0 : frames]));
    }
  }
};

// The turns of Depth skewed sections over `frames` samples: in turn i,
// before(i), then tick(k, i - k) for the sections from the last to the first,
// so that each reads its predecessor's output of the turn before. Only
// sections whose sample lies in [0, frames) tick; in the steady turns, which
// run in a loop of their own, that is every one.
template <int Depth, class Before, class Tick>
__attribute__((always_inline)) inline void RunTurns(int frames, Before before, Tick tick) {
  const auto edge = [&](int i) __attribute__((always_inline)) {
    before(i);
#pragma GCC unroll 16
    for (int k = Depth - 1; k >= 0; --k)
      if (i - k >= 0 && i - k < frames) tick(k, i - k);
  };
  const int steadyEnd = frames; // first turn whose first section has no sample
  int i = 0;
  for (; i < Depth - 1 && i < steadyEnd; ++i) edge(i);
  for (; i < steadyEnd; ++i) {
    before(i);
#pragma GCC unroll 16
    for (int k = Depth - 1; k >= 0; --k) tick(k, i - k);
  }
  for (; i < frames + Depth - 1; ++i) edge(i);
}

// Runs Depth sections of W lanes over the chunk (SkewedSections), taking the
// chunk's designs at their samples. The coefficients are read each turn from
// where the section's current ones are (a read is cheaper than the registers
// they would take).
//
// With designs, the coefficients the group's sections take from a sample on
// are blended once, the turn before the first section reaches that sample,
// into the next of a ring of Depth + 1 sets; each section switches to the set
// when it reaches the sample. A set stays in use until a newer one takes
// over; the last section lags Depth - 1 samples behind the first and Depth
// behind the newest set, so no section needs a set older than the Depth + 1
// newest, which the ring holds.
template <class Isa, int W, int Depth, bool kDesigns>
void RunSections(SplitLanes& lanes, int step, int lane0, int first, int frames,
                 const GroupDesigns<Isa, W>& designs) {
  using V = typename Vec<Isa, W>::Type;
  // The coefficient vectors of every section, b0 b1 b2 a1 a2.
  struct Coefficients {
    V section[Depth][5];
  };
  alignas(64) typename SkewedSections<Isa, W, Depth>::Rows outputs;
  SkewedSections<Isa, W, Depth> run(lanes, step, lane0, first, outputs);
  double(*work)[SplitLanes::kLanes] = lanes.work;

  // The sets in use reach from the sample of the last section to one ahead
  // of the first: Depth + 1 samples.
  constexpr int kRing = Depth + 1;
  Coefficients initial;
  Coefficients ring[kRing];
  int sets = 0;                            // sets blended so far
  const Coefficients* changes[kRing] = {}; // by sample modulo kRing: its new set, if any
  const Coefficients* latest = &initial;   // the newest set
  const V* coefficients[Depth];            // per section, the vectors in force
#pragma GCC unroll 16
  for (int k = 0; k < Depth; ++k) {
    const SplitLanes::Section& s = run.sections[k];
    V* c = initial.section[k];
    c[0] = Load<Isa, W>(s.b0 + lane0);
    c[1] = Load<Isa, W>(s.b1 + lane0);
    c[2] = Load<Isa, W>(s.b2 + lane0);
    c[3] = Load<Isa, W>(s.a1 + lane0);
    c[4] = Load<Isa, W>(s.a2 + lane0);
    coefficients[k] = c;
  }
  int next = 0; // the next design to take

  // Blends the set of sample f from the designs taken there, if any. Done a
  // turn before the first section reaches f, so that the set is written well
  // before it is read.
  const auto prepare = [&](int f) __attribute__((always_inline)) {
    const Coefficients* change = nullptr;
    if (f < frames && next < designs.count && designs.list[next]->frame == f) {
      Coefficients& set = ring[sets++ % kRing];
      const Coefficients* from = latest;
      for (; next < designs.count && designs.list[next]->frame == f; ++next) {
        const SplitLanes::Design& d = *designs.list[next];
        const auto low = designs.lowPass[d.slot];
        const auto high = designs.highPass[d.slot];
        const double* values = lanes.pool + (designs.list[next] - lanes.designs) * lanes.pairs *
                                                SplitLanes::kPairValues;
#pragma GCC unroll 16
        for (int k = 0; k < Depth; k += 2) {
          const double* v = values + (first + k) / 2 * SplitLanes::kPairValues;
#pragma GCC unroll 5
          for (int c = 0; c < 5; ++c) {
            const V lowValue = Splat<Isa, W>(v[2 * c]);
            const V highValue = Splat<Isa, W>(v[2 * c + 1]);
            if (designs.everyLane[d.slot]) { // both sections of the pair alike
              set.section[k][c] = set.section[k + 1][c] = low ? lowValue : highValue;
            } else {
              set.section[k][c] = low ? lowValue : (high ? highValue : from->section[k][c]);
              set.section[k + 1][c] = low ? lowValue : (high ? highValue : from->section[k + 1][c]);
            }
          }
        }
        from = &set;
      }
      latest = change = &set;
    }
    changes[f % kRing] = change;
  };
  if constexpr (kDesigns) prepare(0);

  RunTurns<Depth>(
      frames,
      [&](int i) __attribute__((always_inline)) {
        if constexpr (kDesigns) prepare(i + 1);
      },
      [&](int k, int n) __attribute__((always_inline)) {
        if constexpr (kDesigns) {
          if (const Coefficients* change = changes[n % kRing]) coefficients[k] = change->section[k];
        }
        run.Tick(k, n, coefficients[k], work);
      });

  run.Save(frames);
  if constexpr (kDesigns) {
#pragma GCC unroll 16
    for (int k = 0; k < Depth; ++k) {
      SplitLanes::Section& s = run.sections[k];
      const V* c = coefficients[k];
      Store<Isa, W>(s.b0 + lane0, c[0]);
      Store<Isa, W>(s.b1 + lane0, c[1]);
      Store<Isa, W>(s.b2 + lane0, c[2]);
      Store<Isa, W>(s.a1 + lane0, c[3]);
      Store<Isa, W>(s.a2 + lane0, c[4]);
    }
  }
}

// RunSections with or without the chunk's designs.
template <class Isa, int W, int Depth>
void RunSkewed(SplitLanes& lanes, int step, int lane0, int first, int frames,
               const GroupDesigns<Isa, W>& designs) {
  if (designs.count > 0)
    RunSections<Isa, W, Depth, true>(lanes, step, lane0, first, frames, designs);
  else
    RunSections<Isa, W, Depth, false>(lanes, step, lane0, first, frames, designs);
}

template <class Isa, int W> uint32_t GroupSlots(int step, int lane0);

// How a group of lanes takes the chunk's designs: not at all; a design every
// sample, read straight from the pool (SampleDesignSections, or with lanes of
// two slots PairDesignSections); or blended into sets at their samples
// (RunSections). Straight from the pool when the lanes are the low-pass and
// high-pass of a slot in turn, so that the pool's pairs of values are their
// coefficients, and each slot of theirs that takes designs has one in force
// from the chunk's first sample on, as while it glides.
enum class GroupTakes { kNone, kEverySample, kEveryPair, kBlended };

template <class Isa, int W> GroupTakes HowGroupTakes(const SplitLanes& lanes, int step, int lane0) {
  const uint32_t slots = GroupSlots<Isa, W>(step, lane0);
  if (!(slots & lanes.designSlots)) return GroupTakes::kNone;
  for (int i = 0; i < W; i += 2) {
    const LaneCascade* lc = kStepCascades[step] + lane0 + i;
    if (lc[0].cascade % 2 != 1 || lc[1].cascade != lc[0].cascade - 1) // odd: the low-pass
      return GroupTakes::kBlended;
  }
  for (uint32_t s = slots & lanes.designSlots; s != 0; s &= s - 1)
    if (lanes.designAt[__builtin_ctz(s)][0] < 0) return GroupTakes::kBlended;
  return (slots & (slots - 1)) == 0 ? GroupTakes::kEverySample : GroupTakes::kEveryPair;
}

// Sections first to first + Depth - 1 of W lanes from lane0 that take a
// design every sample (GroupTakes::kEverySample): each tick reads its
// sample's coefficients from the pool, the low-pass's and high-pass's value
// side by side, repeated over the lanes. Nothing is blended or copied per
// sample, and the sections leave with the last sample's design.
template <class Isa, int W, int Depth> struct SampleDesignSections : SkewedSections<Isa, W, Depth> {
  using Base = SkewedSections<Isa, W, Depth>;
  using V = typename Vec<Isa, W>::Type;
  const double* pool; // design 0's section pair first / 2
  const int32_t* at;  // per sample, where its design starts in the pool

  SampleDesignSections(SplitLanes& lanes, int step, int lane, int first,
                       typename Base::Rows& outputs)
      : Base(lanes, step, lane, first, outputs),
        pool(lanes.pool + first / 2 * SplitLanes::kPairValues),
        at(lanes.designAt[kCascadeSlot[kStepCascades[step][lane].cascade]]) {}

  __attribute__((always_inline)) static V Values(const double* p) {
    const typename Vec<Isa, 2>::Type pair = Load<Isa, 2>(p);
    if constexpr (W == 2)
      return pair;
    else
      return __builtin_shufflevector(pair, pair, 0, 1, 0, 1);
  }

  // Section k's coefficients at sample n.
  __attribute__((always_inline)) void CoefficientsAt(int k, int n, V (&c)[5]) const {
    const double* v = pool + at[n] + k / 2 * SplitLanes::kPairValues;
    for (int m = 0; m < 5; ++m) c[m] = Values(v + 2 * m);
  }

  __attribute__((always_inline)) void Tick(int k, int n, double (*work)[SplitLanes::kLanes]) {
    V c[5];
    CoefficientsAt(k, n, c);
    Base::Tick(k, n, c, work);
  }

  // Gives the histories back and the coefficients of the last sample's design.
  void Save(int frames) {
    Base::Save(frames);
    const double* v = pool + at[frames - 1];
#pragma GCC unroll 16
    for (int k = 0; k < Depth; ++k) {
      SplitLanes::Section& s = this->sections[k];
      const double* p = v + k / 2 * SplitLanes::kPairValues;
      Store<Isa, W>(s.b0 + this->lane0, Values(p));
      Store<Isa, W>(s.b1 + this->lane0, Values(p + 2));
      Store<Isa, W>(s.b2 + this->lane0, Values(p + 4));
      Store<Isa, W>(s.a1 + this->lane0, Values(p + 6));
      Store<Isa, W>(s.a2 + this->lane0, Values(p + 8));
    }
  }
};

// Sections first to first + Depth - 1 of W lanes from lane0 whose pairs of
// lanes belong to different slots (GroupTakes::kEveryPair): each pair reads
// its slot's design of the sample from the pool, or, if its slot takes none
// in the chunk, the coefficients it holds; a tick puts the pairs' values
// together into its vectors.
template <class Isa, int W, int Depth> struct PairDesignSections : SkewedSections<Isa, W, Depth> {
  using Base = SkewedSections<Isa, W, Depth>;
  using V = typename Vec<Isa, W>::Type;
  using V2 = typename Vec<Isa, 2>::Type;
  static constexpr int kPairs = W / 2;
  static constexpr int32_t kHeld[SplitLanes::kChunk] = {}; // the same values every sample
  const double* from[kPairs][Depth]; // per lane pair and section, at sample offset 0
  const int32_t* at[kPairs];         // per lane pair, the sample's offset from there
  double held[kPairs][Depth][SplitLanes::kPairValues];

  PairDesignSections(SplitLanes& lanes, int step, int lane, int first, typename Base::Rows& outputs)
      : Base(lanes, step, lane, first, outputs) {
    for (int p = 0; p < kPairs; ++p) {
      const int slot = kCascadeSlot[kStepCascades[step][lane + 2 * p].cascade];
      const bool designed = lanes.designSlots & (1u << slot);
      at[p] = designed ? lanes.designAt[slot] : kHeld;
      for (int k = 0; k < Depth; ++k) {
        from[p][k] = designed ? lanes.pool + (first + k) / 2 * SplitLanes::kPairValues : held[p][k];
        const SplitLanes::Section& s = this->sections[k];
        for (int i = 0; i < 2; ++i) {
          const int l = lane + 2 * p + i;
          const double values[5] = {s.b0[l], s.b1[l], s.b2[l], s.a1[l], s.a2[l]};
          for (int m = 0; m < 5; ++m) held[p][k][2 * m + i] = values[m];
        }
      }
    }
  }

  __attribute__((always_inline)) static V Gather(const double* const (&v)[kPairs], int m) {
    V2 piece[kPairs];
#pragma GCC unroll 4
    for (int p = 0; p < kPairs; ++p) piece[p] = Load<Isa, 2>(v[p] + 2 * m);
    if constexpr (W == 2) {
      return piece[0];
    } else if constexpr (W == 4) {
      return __builtin_shufflevector(piece[0], piece[1], 0, 1, 2, 3);
    } else {
      const auto low = __builtin_shufflevector(piece[0], piece[1], 0, 1, 2, 3);
      const auto high = __builtin_shufflevector(piece[2], piece[3], 0, 1, 2, 3);
      return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
    }
  }

  __attribute__((always_inline)) void CoefficientsAt(int k, int n, V (&c)[5]) const {
    const double* v[kPairs];
#pragma GCC unroll 4
    for (int p = 0; p < kPairs; ++p) v[p] = from[p][k] + at[p][n];
#pragma GCC unroll 5
    for (int m = 0; m < 5; ++m) c[m] = Gather(v, m);
  }

  __attribute__((always_inline)) void Tick(int k, int n, double (*work)[SplitLanes::kLanes]) {
    V c[5];
    CoefficientsAt(k, n, c);
    Base::Tick(k, n, c, work);
  }

  // Gives the histories back and the coefficients of the last sample.
  void Save(int frames) {
    Base::Save(frames);
#pragma GCC unroll 16
    for (int k = 0; k < Depth; ++k) {
      V c[5];
      CoefficientsAt(k, frames - 1, c);
      SplitLanes::Section& s = this->sections[k];
      Store<Isa, W>(s.b0 + this->lane0, c[0]);
      Store<Isa, W>(s.b1 + this->lane0, c[1]);
      Store<Isa, W>(s.b2 + this->lane0, c[2]);
      Store<Isa, W>(s.a1 + this->lane0, c[3]);
      Store<Isa, W>(s.a2 + this->lane0, c[4]);
    }
  }
};

// Depth sections of a group that takes a design every sample, alone.
template <class Isa, template <class, int, int> class Sections, int W, int Depth>
void RunDesignsAlone(SplitLanes& lanes, int step, int lane0, int first, int frames) {
  alignas(64) typename SkewedSections<Isa, W, Depth>::Rows outputs;
  Sections<Isa, W, Depth> run(lanes, step, lane0, first, outputs);
  double(*work)[SplitLanes::kLanes] = lanes.work;
  if (frames < 1 || frames > SplitLanes::kChunk) __builtin_unreachable(); // as the tables hold
  RunTurns<Depth>(
      frames,
      [](int) {}, [&](int k, int n) __attribute__((always_inline)) { run.Tick(k, n, work); });
  run.Save(frames);
}

// All sections of such a group, a few at a time as RunLaneGroup runs them.
template <class Isa, template <class, int, int> class Sections, int W>
void RunGroupDesigns(SplitLanes& lanes, int step, int lane0, int frames) {
  const int depth = 2 * lanes.pairs;
  for (int k = 0; k < depth;) {
    if (Isa::kWidth >= 4 && depth - k >= 4) {
      RunDesignsAlone<Isa, Sections, W, 4>(lanes, step, lane0, k, frames);
      k += 4;
    } else {
      RunDesignsAlone<Isa, Sections, W, 2>(lanes, step, lane0, k, frames);
      k += 2;
    }
  }
}

// One vector's worth of lanes of a step over the chunk, a few of its
// sections at a time: sections in series can run one group after another over
// the rows, since each group only needs the previous group's outputs, which
// the rows then hold. Four at a time on AVX2 and AVX-512, where that was
// faster than two (measured at 48 dB/Oct); two on SSE2, where every group
// runs paired unless it takes designs.
template <class Isa, int W> void RunLaneGroup(SplitLanes& lanes, int step, int lane0, int frames) {
  using M = typename Mask<Isa, W>::Type;
  GroupDesigns<Isa, W> designs;
  uint32_t slots = 0;
  for (int slot = 0; slot < 4; ++slot) designs.lowPass[slot] = designs.highPass[slot] = M{};
  for (int i = 0; i < W; ++i) {
    const int cascade = kStepCascades[step][lane0 + i].cascade;
    const int slot = kCascadeSlot[cascade];
    slots |= 1u << slot;
    (cascade % 2 ? designs.lowPass : designs.highPass)[slot][i] = -1; // odd: the low-pass
  }
  for (int slot = 0; slot < 4; ++slot) designs.everyLane[slot] = slots == 1u << slot;
  const int depth = 2 * lanes.pairs;
  const GroupTakes takes = HowGroupTakes<Isa, W>(lanes, step, lane0);
  if constexpr (W <= 4) {
    if (takes == GroupTakes::kEverySample) {
      RunGroupDesigns<Isa, SampleDesignSections, W>(lanes, step, lane0, frames);
      return;
    }
  }
  if (takes == GroupTakes::kEveryPair) {
    RunGroupDesigns<Isa, PairDesignSections, W>(lanes, step, lane0, frames);
    return;
  }
  if (slots & lanes.designSlots)
    for (int d = 0; d < lanes.designCount; ++d)
      if (slots & (1u << lanes.designs[d].slot)) designs.list[designs.count++] = &lanes.designs[d];
  for (int k = 0; k < depth;) {
    if constexpr (Isa::kWidth >= 4) {
      if (depth - k >= 4) {
        RunSkewed<Isa, W, 4>(lanes, step, lane0, k, frames, designs);
        k += 4;
        continue;
      }
    }
    RunSkewed<Isa, W, 2>(lanes, step, lane0, k, frames, designs);
    k += 2;
  }
}

// The sections first to first + Depth - 1 of W lanes from lane0 with the
// coefficients they hold, for running two such groups in the same turns
// (RunGroupPair).
template <class Isa, int W, int Depth> struct PlainSections : SkewedSections<Isa, W, Depth> {
  using V = typename Vec<Isa, W>::Type;
  V c[Depth][5];

  PlainSections(SplitLanes& lanes, int step, int lane, int first,
                typename SkewedSections<Isa, W, Depth>::Rows& outputs)
      : SkewedSections<Isa, W, Depth>(lanes, step, lane, first, outputs) {
#pragma GCC unroll 16
    for (int k = 0; k < Depth; ++k) {
      const SplitLanes::Section& s = this->sections[k];
      c[k][0] = Load<Isa, W>(s.b0 + lane);
      c[k][1] = Load<Isa, W>(s.b1 + lane);
      c[k][2] = Load<Isa, W>(s.b2 + lane);
      c[k][3] = Load<Isa, W>(s.a1 + lane);
      c[k][4] = Load<Isa, W>(s.a2 + lane);
    }
  }

  __attribute__((always_inline)) void Tick(int k, int n, double (*work)[SplitLanes::kLanes]) {
    SkewedSections<Isa, W, Depth>::Tick(k, n, c[k], work);
  }
};

// Two groups of lanes of a step, A's from laneA and B's from laneB (A and B
// section types on two sections), with their sections ticked in the same
// turns, skewed as in RunSections: the groups do not depend on each other, so
// a turn has twice the independent work to cover the wait of each section
// for its own last output. Two sections at a time, so that the histories of
// all four stay in registers. tick(a, b, k, n, work) ticks section k of both.
template <class A, class B, class TickBoth>
void RunPairTurns(SplitLanes& lanes, int step, int laneA, int laneB, int frames, TickBoth tick) {
  double(*work)[SplitLanes::kLanes] = lanes.work;
  const int depth = 2 * lanes.pairs;
  for (int first = 0; first < depth; first += 2) {
    alignas(64) typename A::Rows outputsA;
    alignas(64) typename B::Rows outputsB;
    A a(lanes, step, laneA, first, outputsA);
    B b(lanes, step, laneB, first, outputsB);
    RunTurns<2>(
        frames,
        [](int) {}, [&](int k, int n) __attribute__((always_inline)) { tick(a, b, k, n, work); });
    a.Save(frames);
    b.Save(frames);
  }
}

// Two groups (WA lanes from laneA, WB from laneB), each with fixed
// coefficients (PlainSections) or a design every sample
// (SampleDesignSections, PairDesignSections).
template <class Isa, int WA, int WB, template <class, int, int> class A,
          template <class, int, int> class B>
void RunSectionPair(SplitLanes& lanes, int step, int laneA, int laneB, int frames) {
  RunPairTurns<A<Isa, WA, 2>, B<Isa, WB, 2>>(
      lanes, step, laneA, laneB, frames,
      [](auto& a, auto& b, int k, int n, double(*work)[SplitLanes::kLanes])
          __attribute__((always_inline)) {
            a.Tick(k, n, work);
            b.Tick(k, n, work);
          });
}

// Two groups of lanes, neither taking designs in the chunk.
template <class Isa, int WA, int WB>
void RunGroupPair(SplitLanes& lanes, int step, int laneA, int laneB, int frames) {
  RunSectionPair<Isa, WA, WB, PlainSections, PlainSections>(lanes, step, laneA, laneB, frames);
}

// Two groups of W lanes that take the same slot's design every sample, so the
// same coefficients: each sample's are read once for both.
template <class Isa, int W>
void RunSharedDesignPair(SplitLanes& lanes, int step, int laneA, int laneB, int frames) {
  using V = typename Vec<Isa, W>::Type;
  using Sections = SampleDesignSections<Isa, W, 2>;
  RunPairTurns<Sections, Sections>(
      lanes, step, laneA, laneB, frames,
      [](Sections & a, Sections & b, int k, int n, double(*work)[SplitLanes::kLanes])
          __attribute__((always_inline)) {
            V c[5];
            a.CoefficientsAt(k, n, c);
            a.SkewedSections<Isa, W, 2>::Tick(k, n, c, work);
            b.SkewedSections<Isa, W, 2>::Tick(k, n, c, work);
          });
}

// Two groups that take no designs or a design every sample, together: the
// second's kind picked here, the first's by RunTakingPair.
template <class Isa, int W, template <class, int, int> class A>
void RunTakingPairWith(SplitLanes& lanes, int step, int laneA, GroupTakes b, int frames) {
  if (b == GroupTakes::kNone)
    RunSectionPair<Isa, W, W, A, PlainSections>(lanes, step, laneA, laneA + W, frames);
  else if (b == GroupTakes::kEverySample)
    RunSectionPair<Isa, W, W, A, SampleDesignSections>(lanes, step, laneA, laneA + W, frames);
  else
    RunSectionPair<Isa, W, W, A, PairDesignSections>(lanes, step, laneA, laneA + W, frames);
}

template <class Isa, int W>
void RunTakingPair(SplitLanes& lanes, int step, int laneA, GroupTakes a, GroupTakes b, int frames) {
  if (a == GroupTakes::kEverySample && b == GroupTakes::kEverySample &&
      GroupSlots<Isa, W>(step, laneA) == GroupSlots<Isa, W>(step, laneA + W))
    RunSharedDesignPair<Isa, W>(lanes, step, laneA, laneA + W, frames);
  else if (a == GroupTakes::kNone)
    RunTakingPairWith<Isa, W, PlainSections>(lanes, step, laneA, b, frames);
  else if (a == GroupTakes::kEverySample)
    RunTakingPairWith<Isa, W, SampleDesignSections>(lanes, step, laneA, b, frames);
  else
    RunTakingPairWith<Isa, W, PairDesignSections>(lanes, step, laneA, b, frames);
}

// The frequency slots of the cascades of W lanes of a step from lane0.
template <class Isa, int W> uint32_t GroupSlots(int step, int lane0) {
  uint32_t slots = 0;
  for (int i = 0; i < W; ++i) slots |= 1u << kCascadeSlot[kStepCascades[step][lane0 + i].cascade];
  return slots;
}

// A step's lanes as groups of the widest vectors that fit, then narrower
// ones. Two groups in a row that take no designs in the chunk run together.
template <class Isa> void RunStep(SplitLanes& lanes, int step, int frames) {
  constexpr int W = Isa::kWidth;
  const int count = kStepLanes[step];
  int lane0 = 0;
  const auto plain = [&](int lane, auto width) {
    return !(GroupSlots<Isa, decltype(width)::value>(step, lane) & lanes.designSlots);
  };
  using Wide = std::integral_constant<int, W>;
  for (; lane0 + W <= count; lane0 += W) {
    if (lane0 + 2 * W <= count) {
      const GroupTakes a = HowGroupTakes<Isa, W>(lanes, step, lane0);
      const GroupTakes b = HowGroupTakes<Isa, W>(lanes, step, lane0 + W);
      if (a == GroupTakes::kNone && b == GroupTakes::kNone) {
        RunGroupPair<Isa, W, W>(lanes, step, lane0, lane0 + W, frames);
        lane0 += W;
        continue;
      }
      if constexpr (W <= 4) {
        if (a != GroupTakes::kBlended && b != GroupTakes::kBlended) {
          RunTakingPair<Isa, W>(lanes, step, lane0, a, b, frames);
          lane0 += W;
          continue;
        }
      }
    }
    if constexpr (W > 4) {
      using Four = std::integral_constant<int, 4>;
      if (lane0 + W + 4 == count && plain(lane0, Wide{}) && plain(lane0 + W, Four{})) {
        RunGroupPair<Isa, W, 4>(lanes, step, lane0, lane0 + W, frames);
        lane0 += W + 4;
        break;
      }
    }
    RunLaneGroup<Isa, W>(lanes, step, lane0, frames);
  }
  if constexpr (W > 4) {
    for (; lane0 + 4 <= count; lane0 += 4) RunLaneGroup<Isa, 4>(lanes, step, lane0, frames);
  }
  if constexpr (W > 2) {
    for (; lane0 + 2 <= count; lane0 += 2) RunLaneGroup<Isa, 2>(lanes, step, lane0, frames);
  }
}

// Stores the low-pass and high-pass values of W designs side by side, those
// of design i at to + i * stride.
template <class Isa, int W, int... I>
inline void StoreLowHigh(double* to, int stride, const typename Vec<Isa, W>::Type& low,
                         const typename Vec<Isa, W>::Type& high, std::integer_sequence<int, I...>) {
  (Store<Isa, 2>(to + I * stride, __builtin_shufflevector(low, high, I, I + W)), ...);
}

// The coefficients of every design of the chunk, W designs at a time: the
// operations of DesignPassFilterPair in its order, lane by lane, into the
// pool (a pair of sections whose raw a0 is not above 0 in magnitude stays
// unnormalised there: all five coefficients 0).
//
// Either filter's raw b0 is its raw b1 halved (negated too for the
// high-pass), exactly; so b0 / a0 is (b1 / a0) / 2 exactly as well, as long
// as neither quotient is subnormal, and they are far from it: |b1| is 0 or at
// least 2^-53 (1 -/+ cos w rounded) and a0 = 1 + sin w / (2 q) lies in
// (0, 2] for the cascades' Q. Four divisions give the six coefficients.
template <class Isa, int W> void DesignChunk(SplitLanes& lanes, int frames) {
  using V = typename Vec<Isa, W>::Type;
  if (lanes.designCount == 0) return;
  PrepareLaneDesigns(lanes, frames);
  const int pairs = lanes.pairs;
  const int stride = pairs * SplitLanes::kPairValues; // from one design to the next
  for (int d0 = 0; d0 < lanes.designCount; d0 += W) {
    const V sn = Load<Isa, W>(lanes.designSin + d0);
    const V cs = Load<Isa, W>(lanes.designCos + d0);
    for (int j = 0; j < pairs; ++j) {
      const PassFilterTerms<V> t =
          PassFilterRawTerms<V, Isa>(sn, cs, Splat<Isa, W>(lanes.pairQ[j]));
      const V a0 = t.a0;
      const auto normalised = (a0 > 0.0) | (a0 < 0.0);
      const V zero = V{};
      const V lowB1 = normalised ? t.lowB1 / a0 : zero;
      const V highQuotient = t.highB1 / a0;
      const V highB1 = normalised ? highQuotient : zero;
      const V a1 = normalised ? t.a1 / a0 : zero;
      const V a2 = normalised ? t.a2 / a0 : zero;
      const V lowB0 = lowB1 * 0.5;                              // 0 stays +0
      const V highB0 = normalised ? highQuotient * -0.5 : zero; // not -0
      const V low[5] = {lowB0, lowB1, lowB0, a1, a2};
      const V high[5] = {highB0, highB1, highB0, a1, a2};
      double* to = lanes.pool + d0 * stride + j * SplitLanes::kPairValues;
#pragma GCC unroll 5
      for (int c = 0; c < 5; ++c)
        StoreLowHigh<Isa, W>(to + 2 * c, stride, low[c], high[c],
                             std::make_integer_sequence<int, W>{});
    }
  }
}

// Shuffles of four doubles (GCC lowers them to what the instruction set has).
template <class Isa> using V4 = typename Vec<Isa, 4>::Type;

// The lanes of four work rows from lane0 on as four vectors over the samples
// (a 4 x 4 transpose): out[j] holds lane lane0 + j of rows n to n + 3.
template <class Isa>
inline void LanesOfRows(const double (*work)[SplitLanes::kLanes], int n, int lane0,
                        V4<Isa> (&out)[4]) {
  const V4<Isa> r0 = Load<Isa, 4>(work[n] + lane0), r1 = Load<Isa, 4>(work[n + 1] + lane0);
  const V4<Isa> r2 = Load<Isa, 4>(work[n + 2] + lane0), r3 = Load<Isa, 4>(work[n + 3] + lane0);
  const V4<Isa> t0 = __builtin_shufflevector(r0, r1, 0, 4, 2, 6);
  const V4<Isa> t1 = __builtin_shufflevector(r0, r1, 1, 5, 3, 7);
  const V4<Isa> t2 = __builtin_shufflevector(r2, r3, 0, 4, 2, 6);
  const V4<Isa> t3 = __builtin_shufflevector(r2, r3, 1, 5, 3, 7);
  out[0] = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
  out[1] = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
  out[2] = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
  out[3] = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}

// Rewrites each work row from the outputs of step `Next` - 1 into the inputs
// of step `Next`: a cascade's output goes to both cascades of the pair after
// it, and the two cascades of an all-pass pair are summed, in the operand order
// of the scalar split. A row is a few shuffles.
template <class Isa, int Next> void RegroupRows(double (*work)[SplitLanes::kLanes], int frames) {
  if constexpr (Isa::kWidth >= 4) {
    using V = V4<Isa>;
    for (int n = 0; n < frames; ++n) {
      double* w = work[n];
      const V a = Load<Isa, 4>(w);
      if constexpr (Next == 1) { // low L, high L, low R, high R
        Store<Isa, 4>(w, __builtin_shufflevector(a, a, 0, 0, 1, 1));
        Store<Isa, 4>(w + 4, __builtin_shufflevector(a, a, 2, 2, 3, 3));
      } else if constexpr (Next == 2) { // the all-pass pairs summed
        const V b = Load<Isa, 4>(w + 4);
        const V sum =
            __builtin_shufflevector(a, b, 0, 2, 4, 6) + __builtin_shufflevector(a, b, 1, 3, 5, 7);
        Store<Isa, 4>(w, __builtin_shufflevector(sum, sum, 0, 0, 1, 1));
        Store<Isa, 4>(w + 4, __builtin_shufflevector(sum, sum, 2, 2, 3, 3));
      } else { // low L (summed), mid L, up L, low R (summed), mid R, up R
        const V b = Load<Isa, 4>(w + 4);
        const V low =
            __builtin_shufflevector(a, b, 0, 4, 0, 4) + __builtin_shufflevector(a, b, 1, 5, 1, 5);
        Store<Isa, 4>(w, __builtin_shufflevector(low, a, 0, 0, 6, 6));
        Store<Isa, 4>(w + 4, __builtin_shufflevector(low, a, 7, 7, 1, 1));
        Store<Isa, 4>(w + 8, __builtin_shufflevector(b, b, 2, 2, 3, 3));
      }
    }
  } else {
    using V = typename Vec<Isa, 2>::Type;
    for (int n = 0; n < frames; ++n) {
      double* w = work[n];
      const V a = Load<Isa, 2>(w), b = Load<Isa, 2>(w + 2);
      if constexpr (Next == 1) { // low L, high L, low R, high R
        Store<Isa, 2>(w, __builtin_shufflevector(a, a, 0, 0));
        Store<Isa, 2>(w + 2, __builtin_shufflevector(a, a, 1, 1));
        Store<Isa, 2>(w + 4, __builtin_shufflevector(b, b, 0, 0));
        Store<Isa, 2>(w + 6, __builtin_shufflevector(b, b, 1, 1));
      } else if constexpr (Next == 2) { // the all-pass pairs summed
        const V c = Load<Isa, 2>(w + 4), d = Load<Isa, 2>(w + 6);
        const V left = __builtin_shufflevector(a, b, 0, 2) + __builtin_shufflevector(a, b, 1, 3);
        const V right = __builtin_shufflevector(c, d, 0, 2) + __builtin_shufflevector(c, d, 1, 3);
        Store<Isa, 2>(w, __builtin_shufflevector(left, left, 0, 0));
        Store<Isa, 2>(w + 2, __builtin_shufflevector(left, left, 1, 1));
        Store<Isa, 2>(w + 4, __builtin_shufflevector(right, right, 0, 0));
        Store<Isa, 2>(w + 6, __builtin_shufflevector(right, right, 1, 1));
      } else { // low L (summed), mid L, up L, low R (summed), mid R, up R
        const V c = Load<Isa, 2>(w + 4), d = Load<Isa, 2>(w + 6);
        const V low = __builtin_shufflevector(a, c, 0, 2) + __builtin_shufflevector(a, c, 1, 3);
        Store<Isa, 2>(w, __builtin_shufflevector(low, low, 0, 0));
        Store<Isa, 2>(w + 2, __builtin_shufflevector(b, b, 0, 0));
        Store<Isa, 2>(w + 4, __builtin_shufflevector(b, b, 1, 1));
        Store<Isa, 2>(w + 6, __builtin_shufflevector(low, low, 1, 1));
        Store<Isa, 2>(w + 8, __builtin_shufflevector(d, d, 0, 0));
        Store<Isa, 2>(w + 10, __builtin_shufflevector(d, d, 1, 1));
      }
    }
  }
}

// The band outputs from the last step's rows: bank b's lanes 6b to 6b + 5
// give bands 0, 1, 2 (two lanes summed), 3 and 4, a few rows at a time
// turned into as many samples of each lane.
template <class Isa> void BandsFromRows(SplitLanes& lanes, int frames) {
  const double(*work)[SplitLanes::kLanes] = lanes.work;
  int n = 0;
  if constexpr (Isa::kWidth >= 4) {
    double(*bandsL)[SplitLanes::kChunk] = lanes.bands[0];
    double(*bandsR)[SplitLanes::kChunk] = lanes.bands[1];
    for (; n + 4 <= frames; n += 4) {
      V4<Isa> l[4], m[4], h[4]; // lanes 0-3, 4-7, 8-11
      LanesOfRows<Isa>(work, n, 0, l);
      LanesOfRows<Isa>(work, n, 4, m);
      LanesOfRows<Isa>(work, n, 8, h);
      Store<Isa, 4>(bandsL[0] + n, l[0]);
      Store<Isa, 4>(bandsL[1] + n, l[1]);
      Store<Isa, 4>(bandsL[2] + n, l[2] + l[3]);
      Store<Isa, 4>(bandsL[3] + n, m[0]);
      Store<Isa, 4>(bandsL[4] + n, m[1]);
      Store<Isa, 4>(bandsR[0] + n, m[2]);
      Store<Isa, 4>(bandsR[1] + n, m[3]);
      Store<Isa, 4>(bandsR[2] + n, h[0] + h[1]);
      Store<Isa, 4>(bandsR[3] + n, h[2]);
      Store<Isa, 4>(bandsR[4] + n, h[3]);
    }
  } else {
    using V = typename Vec<Isa, 2>::Type;
    for (; n + 2 <= frames; n += 2) {
      V lane[12]; // two samples of each lane
      for (int j = 0; j < 12; j += 2) {
        const V r0 = Load<Isa, 2>(work[n] + j), r1 = Load<Isa, 2>(work[n + 1] + j);
        lane[j] = __builtin_shufflevector(r0, r1, 0, 2);
        lane[j + 1] = __builtin_shufflevector(r0, r1, 1, 3);
      }
      for (int bank = 0; bank < 2; ++bank) {
        const V* o = lane + 6 * bank;
        double(*band)[SplitLanes::kChunk] = lanes.bands[bank];
        Store<Isa, 2>(band[0] + n, o[0]);
        Store<Isa, 2>(band[1] + n, o[1]);
        Store<Isa, 2>(band[2] + n, o[2] + o[3]);
        Store<Isa, 2>(band[3] + n, o[4]);
        Store<Isa, 2>(band[4] + n, o[5]);
      }
    }
  }
  for (; n < frames; ++n) {
    const double* w = work[n];
    for (int bank = 0; bank < 2; ++bank) {
      const double* o = w + 6 * bank;
      double(*band)[SplitLanes::kChunk] = lanes.bands[bank];
      band[0][n] = o[0];
      band[1][n] = o[1];
      band[2][n] = o[2] + o[3];
      band[3][n] = o[4];
      band[4][n] = o[5];
    }
  }
}

// The five-band split of SplitBands on both banks, step by step over the
// chunk, the rows regrouped between steps.
template <class Isa> void RunSplit(SplitLanes& lanes, int frames) {
  DesignChunk<Isa, Isa::kWidth>(lanes, frames);
  double(*work)[SplitLanes::kLanes] = lanes.work;
  for (int n = 0; n < frames; ++n) {
    double* w = work[n];
    w[0] = w[1] = lanes.input[0][n];
    w[2] = w[3] = lanes.input[1][n];
  }
  RunStep<Isa>(lanes, 0, frames);
  RegroupRows<Isa, 1>(work, frames);
  RunStep<Isa>(lanes, 1, frames);
  RegroupRows<Isa, 2>(work, frames);
  RunStep<Isa>(lanes, 2, frames);
  RegroupRows<Isa, 3>(work, frames);
  RunStep<Isa>(lanes, 3, frames);
  BandsFromRows<Isa>(lanes, frames);
}

} // namespace lanes_kernel
