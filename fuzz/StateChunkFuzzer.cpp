// Arbitrary bytes handed to the state reader, as a host's restore would, at the
// start of the block and behind a header. Whatever the bytes, every parameter
// keeps a value in its range, and the state written afterwards reads back into
// the same values, to the six decimals the text keeps.

#include "FuzzSupport.h"

#include "core/VANTOnogpu.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The text keeps six decimals of every value.
constexpr double kTextPrecision = 5e-7 + 1e-9;

VANTOnogpu* reader = nullptr;
VANTOnogpu* checker = nullptr;

void ResetToDefaults(VANTOnogpu& plugin) {
  for (int i = 0; i < plugin.NParams(); ++i) {
    IParam* param = plugin.GetParam(i);
    param->SetPlainValue(param->DefaultValue());
  }
  plugin.GetPreset(0)->SetName("Init");
}

void CheckRanges(const VANTOnogpu& plugin) {
  for (int i = 0; i < plugin.NParams(); ++i) {
    const IParam* param = plugin.GetParam(i);
    const double value = param->Value();
    FUZZ_CHECK(!std::isnan(value));
    FUZZ_CHECK(value >= param->MinValue() && value <= param->MaxValue());
  }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("XDG_DATA_HOME", MakeFuzzFolder().c_str(), 1);
  reader = new VANTOnogpu(InstanceInfo{});
  checker = new VANTOnogpu(InstanceInfo{});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  ByteBlock block;
  block.PutBytes(data, static_cast<int>(size));

  // The first byte also serves as a start position: a chunk behind a header.
  for (const int start : {0, size > 0 ? static_cast<int>(data[0] % 16) : 0}) {
    ResetToDefaults(*reader);
    reader->UnserializeStateChunk(block, start);
    CheckRanges(*reader);
  }

  ByteBlock saved;
  FUZZ_CHECK(reader->SerializeStateChunk(saved));
  ResetToDefaults(*checker);
  FUZZ_CHECK(checker->UnserializeStateChunk(saved, 0) == saved.Size());
  CheckRanges(*checker);
  for (int i = 0; i < reader->NParams(); ++i) {
    // The handler may move crossovers that a broken parameter list left out of
    // order (no report runs for such a list); it does when the saved state is read.
    if (i >= kParamXOver1 && i <= kParamXOver4) continue;
    const double read = reader->GetParam(i)->Value();
    const double reread = checker->GetParam(i)->Value();
    if (std::fabs(read - reread) > kTextPrecision)
      std::fprintf(stderr, "parameter %d: %.17g then %.17g\n", i, read, reread);
    FUZZ_CHECK(std::fabs(read - reread) <= kTextPrecision);
  }
  return 0;
}
