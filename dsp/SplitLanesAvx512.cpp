// The lane split and the processor chunk around it compiled for AVX-512 (8 lanes per instruction);
// CMake sets this file's instruction-set option.
#include "dsp/MonitorChunkKernel.h"
#include "dsp/SplitLanesKernel.h"

namespace {

struct Avx512 {
  static constexpr int kWidth = 8;
};

} // namespace

void RunSplitLanesAvx512(SplitLanes& lanes, int frames) {
  lanes_kernel::RunSplit<Avx512>(lanes, frames);
}

void RunMonitorChunkAvx512(SplitLanes& lanes, MonitorChunk& chunk, int frames) {
  lanes_kernel::RunChunk<Avx512>(lanes, chunk, frames);
}
