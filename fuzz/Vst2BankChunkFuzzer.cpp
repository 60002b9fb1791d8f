// Feeds arbitrary bytes to the VST 2.4 bank-chunk reader of a fresh instance,
// as a host restoring a session would, then checks that the instance still
// holds sane parameter values and can save and reload its bank.

#include "FuzzSupport.h"

#include "core/VANTOnogpu.h"
#include "framework/vst2/VstEffectOpcodes.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

intptr_t Dispatch(AEffect& effect, int32_t opcode, int32_t index, intptr_t value, void* ptr) {
  return effect.dispatcher(&effect, opcode, index, value, ptr, 0.0f);
}

std::vector<uint8_t> GetBank(AEffect& effect) {
  void* data = nullptr;
  intptr_t size = Dispatch(effect, kEffGetChunk, 0, 0, &data);
  if (size <= 0 || data == nullptr) return {};
  return std::vector<uint8_t>(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Keep the plug-in's data folder out of the real home.
  setenv("XDG_DATA_HOME", MakeFuzzFolder().c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VANTOnogpu* plug = CreatePluginInstance(InstanceInfo{});
  AEffect& effect = plug->GetEffect();
  Dispatch(effect, kEffOpen, 0, 0, nullptr);

  std::vector<uint8_t> input(data, data + size); // the host's buffer, exactly sized
  Dispatch(effect, kEffSetChunk, 0, static_cast<intptr_t>(input.size()), input.data());

  for (int i = 0; i < effect.numParams; ++i) {
    float value = effect.getParameter(&effect, i);
    FUZZ_CHECK(value >= 0.0f && value <= 1.0f);
  }
  std::vector<uint8_t> saved = GetBank(effect);
  FUZZ_CHECK(saved.size() >= 8 && std::memcmp(saved.data(), "tffp", 4) == 0);
  FUZZ_CHECK(Dispatch(effect, kEffSetChunk, 0, static_cast<intptr_t>(saved.size()), saved.data()) ==
             1);

  Dispatch(effect, kEffClose, 0, 0, nullptr);
  return 0;
}
