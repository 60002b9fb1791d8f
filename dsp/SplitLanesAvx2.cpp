// The lane split compiled for AVX2 (4 lanes per instruction); CMake sets
// this file's instruction-set option.
#include "dsp/SplitLanesKernel.h"

namespace {

struct Avx2 {
  static constexpr int kWidth = 4;
};

} // namespace

void RunSplitLanesAvx2(SplitLanes& lanes, int frames) {
  lanes_kernel::RunSplit<Avx2>(lanes, frames);
}
