// The lane split and the processor chunk around it compiled for AVX2 (4 lanes per instruction);
// CMake sets this file's instruction-set option.
#include "dsp/MonitorChunkKernel.h"
#include "dsp/SplitLanesKernel.h"

namespace {

struct Avx2 {
  static constexpr int kWidth = 4;
};

} // namespace

void RunSplitLanesAvx2(SplitLanes& lanes, int frames) {
  lanes_kernel::RunSplit<Avx2>(lanes, frames);
}

void RunMonitorChunkAvx2(SplitLanes& lanes, MonitorChunk& chunk, int frames) {
  lanes_kernel::RunChunk<Avx2>(lanes, chunk, frames);
}
