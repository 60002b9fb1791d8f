#pragma once

// The vector code of a processor chunk around the split, included, like
// SplitLanesKernel.h, only by the files that compile it for one instruction
// set each; every function is a template on that file's instruction-set tag.
// Each vector holds consecutive samples; every lane computes the scalar
// processor's expressions in their order, and where the scalar processor takes
// one branch or another per sample, both are computed and each lane keeps the
// one its sample takes.

#include "core/MonitorSettings.h"
#include "dsp/MonitorChunk.h"
#include "dsp/MonitorMatrix.h"
#include "dsp/SplitLanesKernel.h"

namespace lanes_kernel {

// W values of p from n, of which only those before `frames` are read (the rest 0).
template <class Isa, int W>
inline typename Vec<Isa, W>::Type LoadFrames(const double* p, int n, int frames) {
  if (n + W <= frames) return Load<Isa, W>(p + n);
  double part[W] = {};
  for (int i = 0; n + i < frames; ++i) part[i] = p[n + i];
  return Load<Isa, W>(part);
}

// Stores the values of v for the samples before `frames`.
template <class Isa, int W>
inline void StoreFrames(double* p, int n, int frames, const typename Vec<Isa, W>::Type& v) {
  if (n + W <= frames) {
    Store<Isa, W>(p + n, v);
    return;
  }
  double part[W];
  Store<Isa, W>(part, v);
  for (int i = 0; n + i < frames; ++i) p[n + i] = part[i];
}

// The monitor matrix's mapping of (x, y) by mode and placement, as MapMonitorPair.
template <class Isa, class V>
inline void MapPair(int32_t mode, int32_t placement, const V& x, const V& y, V& u, V& v) {
  const V zero = V{};
  const bool centre = placement == kPlacementCenter;
  const bool left = placement == kPlacementLeft;
  const bool right = placement == kPlacementRight;
  switch (mode) {
  case kMonitorLeft:
    u = right ? zero : x;
    v = centre || right ? x : zero;
    return;
  case kMonitorRight:
    u = centre || left ? y : zero;
    v = left ? zero : y;
    return;
  case kMonitorMidSum: {
    const V m = (x + y) * 0.5;
    u = right ? zero : m;
    v = left ? zero : m;
    return;
  }
  case kMonitorSideDiff: {
    const V d = (x - y) * 0.5;
    u = right ? zero : d;
    v = centre || right ? d : (left ? zero : -d);
    return;
  }
  default:
    u = x;
    v = y;
    return;
  }
}

// ApplyMonitorMode's blend of the mapped wet and dry values; the processor's mix is 0.
template <class Isa, class V> inline V MonitorBlend(const V& wet, const V& dry) {
  constexpr double kMix = 0.0;
  return (1.0 - kMix) * wet + kMix * dry;
}

// The inputs of the chunk up to the split: mono sum, side-chain crossfade,
// the dry signal, and the split's inputs (mid and side in "Mid/Sum" and
// "Side/Diff" unless bypassed).
template <class Isa> void PrepareChunk(SplitLanes& lanes, MonitorChunk& c, int frames) {
  constexpr int W = Isa::kWidth;
  using V = typename Vec<Isa, W>::Type;
  const bool midSide = c.mode == kModeMidSum || c.mode == kModeSideDiff;
  for (int n = 0; n < frames; n += W) {
    V L = LoadFrames<Isa, W>(c.source[0], n, frames);
    V R = LoadFrames<Isa, W>(c.source[1], n, frames);
    V SL = V{}, SR = V{};
    if (c.needSide) {
      SL = LoadFrames<Isa, W>(c.source[2], n, frames);
      SR = LoadFrames<Isa, W>(c.source[3], n, frames);
    }
    if (c.mono) {
      if (c.scMonitor)
        SL = SR = (SL + SR) * 0.5;
      else
        L = R = (L + R) * 0.5;
    }
    if (c.needSide) {
      const V sc = Load<Isa, W>(c.sideChain + n);
      const auto fading = (sc > 1e-4) & (sc < 0.9999);
      const V fadedL = L * (1.0 - sc) + sc * SL;
      const V fadedR = R * (1.0 - sc) + sc * SR;
      L = fading ? fadedL : (c.scMonitor ? SL : L);
      R = fading ? fadedR : (c.scMonitor ? SR : R);
    }
    Store<Isa, W>(c.dryLeft + n, L);
    Store<Isa, W>(c.dryRight + n, R);
    V inL = L, inR = R;
    if (midSide && !c.allBypassed) {
      const V mid = (L + R) * 0.5;
      const V side = (L - R) * 0.5;
      if (c.anyBypassed) {
        const V H = Load<Isa, W>(c.bypass + n);
        const auto bypassed = ~((H > 1e-4) & (H < 0.9999));
        inL = bypassed ? L : mid;
        inR = bypassed ? R : side;
      } else {
        inL = mid;
        inR = side;
      }
    }
    Store<Isa, W>(lanes.input[0] + n, inL);
    Store<Isa, W>(lanes.input[1] + n, inR);
  }
}

// sum(gain[k] * band[k]) from 0, band by band.
template <class Isa, class V>
inline V WeightedBands(const MonitorChunk& c, const double (*bands)[SplitLanes::kChunk], int n) {
  constexpr int W = Isa::kWidth;
  V sum = V{};
  for (int k = 0; k < MonitorChunk::kBands; ++k)
    sum = sum + Load<Isa, W>(c.bandGain[k] + n) * Load<Isa, W>(bands[k] + n);
  return sum;
}

// sum(band[k]) from 0.
template <class Isa, class V>
inline V PlainBands(const double (*bands)[SplitLanes::kChunk], int n) {
  constexpr int W = Isa::kWidth;
  V sum = V{};
  for (int k = 0; k < MonitorChunk::kBands; ++k) sum = sum + Load<Isa, W>(bands[k] + n);
  return sum;
}

// From the bands to the outputs: band gains, processing mode, crossfades to
// dry, routing, monitor matrix, swap, dim and volume.
template <class Isa> void MixChunk(const SplitLanes& lanes, MonitorChunk& c, int frames) {
  constexpr int W = Isa::kWidth;
  using V = typename Vec<Isa, W>::Type;
  constexpr int kPairs = MonitorChunk::kPairs;
  const bool multi = c.mode == kModeMultiChannel;
  const double(*bandsL)[SplitLanes::kChunk] = lanes.bands[0];
  const double(*bandsR)[SplitLanes::kChunk] = lanes.bands[1];
  // Pairs that reach an output; in "MultiChannel" the matrix runs on all five
  // (the last one is the state's outputPair).
  const int pairCount = multi ? kPairs : 1;
  const V zero = V{};
  V last[2] = {zero, zero};
  // Copies of what the loop reads, which the output stores could otherwise
  // be taken to change.
  int32_t route[MonitorChunk::kBands];
  for (int k = 0; k < MonitorChunk::kBands; ++k) route[k] = c.route[k];
  double* out[MonitorChunk::kMaxOutputs];
  for (int k = 0; k < MonitorChunk::kMaxOutputs; ++k) out[k] = c.out[k];
  const int outputs = c.outputs;
  const double volume = c.volume;
  for (int n = 0; n < frames; n += W) {
    const V L = Load<Isa, W>(c.dryLeft + n);
    const V R = Load<Isa, W>(c.dryRight + n);
    const V H = Load<Isa, W>(c.bypass + n);
    const auto fading = (H > 1e-4) & (H < 0.9999);
    V pairs[kPairs][2];
    for (auto& p : pairs) p[0] = p[1] = zero;

    if (!c.allBypassed) {
      if (multi) {
        // Each pair sums its bands in band order; a band routed out of range
        // matches no pair and is dropped.
#pragma GCC unroll 5
        for (int q = 0; q < kPairs; ++q) {
#pragma GCC unroll 5
          for (int k = 0; k < MonitorChunk::kBands; ++k) {
            if (route[k] != q) continue;
            const V g = Load<Isa, W>(c.bandGain[k] + n);
            pairs[q][0] = pairs[q][0] + g * Load<Isa, W>(bandsL[k] + n);
            pairs[q][1] = pairs[q][1] + g * Load<Isa, W>(bandsR[k] + n);
          }
        }
        if (c.anyFading) {
          pairs[0][0] = fading ? pairs[0][0] * (1.0 - H) + H * L : pairs[0][0];
          pairs[0][1] = fading ? pairs[0][1] * (1.0 - H) + H * R : pairs[0][1];
          for (int q = 1; q < kPairs; ++q) {
            pairs[q][0] = fading ? pairs[q][0] * (1.0 - H) : pairs[q][0];
            pairs[q][1] = fading ? pairs[q][1] * (1.0 - H) : pairs[q][1];
          }
        }
        V dryU, dryV;
        MapPair<Isa, V>(c.monitorMode, c.placement, L, R, dryU, dryV);
        for (auto& p : pairs) {
          V u, v;
          MapPair<Isa, V>(c.monitorMode, c.placement, p[0], p[1], u, v);
          p[0] = MonitorBlend<Isa, V>(u, dryU);
          p[1] = MonitorBlend<Isa, V>(v, dryV);
        }
      } else {
        const V A = Load<Isa, W>(c.allBands + n);
        V wetL, wetR;
        if (c.mode == kModeMidSum || c.mode == kModeSideDiff) {
          const V mid = c.mode == kModeMidSum ? WeightedBands<Isa, V>(c, bandsL, n)
                                              : PlainBands<Isa, V>(bandsL, n);
          const V side = c.mode == kModeSideDiff ? WeightedBands<Isa, V>(c, bandsR, n)
                                                 : PlainBands<Isa, V>(bandsR, n);
          wetL = (1.0 - A) * (mid + side) + A * L;
          wetR = (1.0 - A) * (mid - side) + A * R;
        } else {
          const V sumL = c.mode == kModeRight ? PlainBands<Isa, V>(bandsL, n)
                                              : WeightedBands<Isa, V>(c, bandsL, n);
          const V sumR = c.mode == kModeLeft ? PlainBands<Isa, V>(bandsR, n)
                                             : WeightedBands<Isa, V>(c, bandsR, n);
          wetL = (1.0 - A) * sumL + A * L;
          wetR = (1.0 - A) * sumR + A * R;
        }
        if (c.anyFading) {
          wetL = fading ? wetL * (1.0 - H) + H * L : wetL;
          wetR = fading ? wetR * (1.0 - H) + H * R : wetR;
        }
        V u, v, dryU, dryV;
        MapPair<Isa, V>(c.monitorMode, c.placement, wetL, wetR, u, v);
        MapPair<Isa, V>(c.monitorMode, c.placement, L, R, dryU, dryV);
        pairs[0][0] = MonitorBlend<Isa, V>(u, dryU);
        pairs[0][1] = MonitorBlend<Isa, V>(v, dryV);
        if (c.swap) {
          const V t = pairs[0][0];
          pairs[0][0] = pairs[0][1];
          pairs[0][1] = t;
        }
      }
    }

    if (c.anyBypassed) {
      // Settled bypass: the dry pair through the matrix, no swap, the other pairs 0.
      const auto bypassed = ~fading;
      V u, v;
      MapPair<Isa, V>(c.monitorMode, c.placement, L, R, u, v);
      pairs[0][0] = bypassed ? MonitorBlend<Isa, V>(u, u) : pairs[0][0];
      pairs[0][1] = bypassed ? MonitorBlend<Isa, V>(v, v) : pairs[0][1];
      for (int q = 1; q < pairCount; ++q) {
        pairs[q][0] = bypassed ? zero : pairs[q][0];
        pairs[q][1] = bypassed ? zero : pairs[q][1];
      }
    }

    const V dim = Load<Isa, W>(c.dim + n);
#pragma GCC unroll 10
    for (int k = 0; k < MonitorChunk::kMaxOutputs; ++k)
      if (k < outputs) StoreFrames<Isa, W>(out[k], n, frames, pairs[k / 2][k % 2] * dim * volume);
    if (n + W >= frames) {
      // The bypassed dry path's pair is pair 0 even in "MultiChannel".
      last[0] = pairs[pairCount - 1][0];
      last[1] = pairs[pairCount - 1][1];
      double u[W], v[W], h[W];
      Store<Isa, W>(u, last[0]);
      Store<Isa, W>(v, last[1]);
      Store<Isa, W>(h, H);
      const int i = frames - 1 - n;
      const bool dryPath = c.bypassOn && !(h[i] > 1e-4 && h[i] < 0.9999);
      if (dryPath && multi) {
        Store<Isa, W>(u, pairs[0][0]);
        Store<Isa, W>(v, pairs[0][1]);
      }
      c.lastPair[0] = u[i];
      c.lastPair[1] = v[i];
    }
  }
}

// A whole chunk on the lanes: inputs, split, mixing.
template <class Isa> void RunChunk(SplitLanes& lanes, MonitorChunk& c, int frames) {
  PrepareChunk<Isa>(lanes, c, frames);
  RunSplit<Isa>(lanes, frames);
  MixChunk<Isa>(lanes, c, frames);
}

} // namespace lanes_kernel
