// The binary interface as a host written in another language sees it: the
// identifier bytes, and methods reached by vtable slot number rather than by
// C++ name.

#include "Vst3TestPlug.h"

#include "framework/vst3/Vst3Factory.h"
#include "support/Vst3HostFakes.h"

#include <gtest/gtest.h>

#include <array>

using namespace vst3;

namespace {

std::array<uint8_t, 16> Bytes(const Tuid& id) {
  std::array<uint8_t, 16> out{};
  for (int i = 0; i < 16; ++i) out[static_cast<size_t>(i)] = static_cast<uint8_t>(id.bytes[i]);
  return out;
}

// The bytes below are the Linux order: every word most significant byte first.
// Windows stores identifiers in GUID order: the first word least significant
// byte first, the second word as two 16-bit halves, upper half first, each
// least significant byte first, the last two words as on Linux.
std::array<uint8_t, 16> PlatformOrder(const std::array<uint8_t, 16>& linuxOrder) {
#if defined(_WIN32)
  constexpr size_t kFrom[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  std::array<uint8_t, 16> out{};
  for (size_t i = 0; i < 16; ++i) out[i] = linuxOrder[kFrom[i]];
  return out;
#else
  return linuxOrder;
#endif
}

TEST(Vst3Abi, IdentifiersAreStoredInThePlatformsByteOrder) {
  struct Case {
    const char* name;
    const Tuid& id;
    std::array<uint8_t, 16> bytes;
  };
  const Case cases[] = {
      {"FUnknown", vst3::FUnknown::iid, {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46}},
      {"IComponent",
       IComponent::iid,
       {0xE8, 0x31, 0xFF, 0x31, 0xF2, 0xD5, 0x43, 0x01, 0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69, 0x78,
        0x02}},
      {"IAudioProcessor",
       IAudioProcessor::iid,
       {0x42, 0x04, 0x3F, 0x99, 0xB7, 0xDA, 0x45, 0x3C, 0xA5, 0x69, 0xE7, 0x9D, 0x9A, 0xAE, 0xC3,
        0x3D}},
      {"IEditController",
       IEditController::iid,
       {0xDC, 0xD7, 0xBB, 0xE3, 0x77, 0x42, 0x44, 0x8D, 0xA8, 0x74, 0xAA, 0xCC, 0x97, 0x9C, 0x75,
        0x9E}},
      {"IPluginFactory2",
       IPluginFactory2::iid,
       {0x00, 0x07, 0xB6, 0x50, 0xF2, 0x4B, 0x4C, 0x0B, 0xA4, 0x64, 0xED, 0xB9, 0xF0, 0x0B, 0x2A,
        0xBB}},
      {"IRunLoop",
       Linux::IRunLoop::iid,
       {0x18, 0xC3, 0x53, 0x66, 0x97, 0x76, 0x4F, 0x1A, 0x9C, 0x5B, 0x83, 0x85, 0x7A, 0x87, 0x13,
        0x89}},
  };
  for (const Case& c : cases) EXPECT_EQ(Bytes(c.id), PlatformOrder(c.bytes)) << c.name;
}

// Calls slot `slot` of the interface at `object`, passing the object first.
template <typename Result, typename... Args> Result CallSlot(void* object, int slot, Args... args) {
  using Function = Result (*)(void*, Args...);
  void** vtable = *static_cast<void***>(object);
  return reinterpret_cast<Function>(vtable[slot])(object, args...);
}

TEST(Vst3Abi, StateCallsOfComponentAndControllerSitInTheirOwnSlots) {
  auto plug = MakeTestPlug();
  void* component = static_cast<IComponent*>(plug.get());
  void* controller = static_cast<IEditController*>(plug.get());

  // IComponent slot 13 is getState: the chunk and the bypass word.
  fakes::MemoryStream componentState;
  EXPECT_EQ(CallSlot<tresult>(component, 13, static_cast<IBStream*>(&componentState)), kResultOk);
  EXPECT_GT(componentState.data.size(), 4u);

  // IEditController slot 7 is its own getState, which writes nothing.
  fakes::MemoryStream controllerState;
  EXPECT_EQ(CallSlot<tresult>(controller, 7, static_cast<IBStream*>(&controllerState)), kResultOk);
  EXPECT_TRUE(controllerState.data.empty());

  // IComponent slot 12 is setState: it restores what slot 13 saved.
  plug->GetParam(Vst3TestPlug::kGain)->SetPlainValue(0.1);
  fakes::MemoryStream restore(componentState.data);
  EXPECT_EQ(CallSlot<tresult>(component, 12, static_cast<IBStream*>(&restore)), kResultOk);
  EXPECT_EQ(plug->GetParam(Vst3TestPlug::kGain)->Value(), 1.0);
}

TEST(Vst3Abi, ProcessorAndControllerMethodsSitInTheirSlots) {
  auto plug = MakeTestPlug();
  void* processor = static_cast<IAudioProcessor*>(plug.get());
  void* controller = static_cast<IEditController*>(plug.get());
  void* component = static_cast<IComponent*>(plug.get());

  EXPECT_EQ(CallSlot<tresult>(processor, 5, int32_t{kSample64}),
            kResultTrue); // canProcessSampleSize
  EXPECT_EQ(CallSlot<tresult>(processor, 5, int32_t{3}), kResultFalse);
  EXPECT_EQ(CallSlot<int32_t>(controller, 8),
            Vst3TestPlug::kNumTestParams + 1); // getParameterCount
  EXPECT_EQ(CallSlot<int32_t>(component, 7, int32_t{kAudio}, int32_t{kOutput}), 5); // getBusCount
  // setParamNormalized (slot 15) then getParamNormalized (slot 14).
  EXPECT_EQ(CallSlot<tresult>(controller, 15, ParamID{Vst3TestPlug::kGain}, 0.25), kResultOk);
  EXPECT_EQ(CallSlot<double>(controller, 14, ParamID{Vst3TestPlug::kGain}), 0.25);

  // process (slot 9) with one parameter point and a stereo block.
  fakes::ParamChanges changes;
  changes.Add(Vst3TestPlug::kGain, 0, 1.0);
  fakes::AudioBlock<float> block({2}, {2}, 16);
  std::fill(block.In(0, 0), block.In(0, 0) + 16, 0.25f);
  ProcessData data = block.Data(&changes);
  EXPECT_EQ(CallSlot<tresult>(processor, 9, &data), kResultOk);
  EXPECT_EQ(block.Out(0, 0)[15], 0.5f);

  // release (slot 2) through the processor returns the new count.
  void* extra = nullptr;
  ASSERT_EQ(plug->queryInterface(IAudioProcessor::iid.bytes, &extra), kResultOk);
  EXPECT_EQ(CallSlot<uint32_t>(extra, 2), 1u);
}

} // namespace
