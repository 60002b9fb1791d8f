// The lane split and the processor chunk around it compiled for SSE2 (2 lanes per instruction),
// which every x86-64 CPU has: the fallback path.
#include "dsp/MonitorChunkKernel.h"
#include "dsp/SplitLanesKernel.h"

namespace {

struct Sse2 {
  static constexpr int kWidth = 2;
};

} // namespace

void RunSplitLanesSse2(SplitLanes& lanes, int frames) {
  lanes_kernel::RunSplit<Sse2>(lanes, frames);
}

void RunMonitorChunkSse2(SplitLanes& lanes, MonitorChunk& chunk, int frames) {
  lanes_kernel::RunChunk<Sse2>(lanes, chunk, frames);
}
