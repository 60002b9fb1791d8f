// The lane split compiled for SSE2 (2 lanes per instruction), which every
// x86-64 CPU has: the fallback path.
#include "dsp/SplitLanesKernel.h"

namespace {

struct Sse2 {
  static constexpr int kWidth = 2;
};

} // namespace

void RunSplitLanesSse2(SplitLanes& lanes, int frames) {
  lanes_kernel::RunSplit<Sse2>(lanes, frames);
}
