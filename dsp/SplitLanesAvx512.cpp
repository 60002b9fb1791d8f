// The lane split compiled for AVX-512 (8 lanes per instruction); CMake sets
// this file's instruction-set option.
#include "dsp/SplitLanesKernel.h"

namespace {

struct Avx512 {
  static constexpr int kWidth = 8;
};

} // namespace

void RunSplitLanesAvx512(SplitLanes& lanes, int frames) {
  lanes_kernel::RunSplit<Avx512>(lanes, frames);
}
