// The state chunk does not depend on the deliverable: each build writes the
// same bytes as the reference chunk (written by the VST 2.4 build) and reads it
// back into the same values, also through the build's own host layer, which
// refuses a damaged state with nothing changed.

#include "core/VANTOnogpu.h"
#include "support/PluginStateValues.h"
#include "support/ScopedDataHome.h"

#include <gtest/gtest.h>

#if VANTO_BUILD_VST3
#include "support/Vst3HostFakes.h"
#elif VANTO_BUILD_VST2
#include "framework/vst2/VstEffectOpcodes.h"
#elif VANTO_BUILD_CLAP
#include "framework/clap/ClapAbi.h"
#elif VANTO_BUILD_LV2
#include "entries/lv2/Lv2Identity.h"
#include "framework/lv2/IPlugLV2.h"

#include <lv2/atom/atom.h>
#endif

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

ByteBlock ReferenceChunk() {
  std::ifstream in(std::string(VANTO_TEST_DATA) + "/state/reference-state.chunk", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ByteBlock block;
  block.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
  return block;
}

std::vector<uint8_t> BytesOf(const ByteBlock& block) {
  return std::vector<uint8_t>(block.GetData(), block.GetData() + block.Size());
}

[[maybe_unused]] void Append(std::vector<uint8_t>& bytes, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  bytes.insert(bytes.end(), p, p + size);
}

// A state as the build's host layer receives it.
struct LayerState {
  std::vector<uint8_t> bytes;
  bool bank = false; // a VST 2.4 bank chunk
};

// The reference chunk in the forms the build's host layer carries it.
std::vector<LayerState> ReferenceStates() {
  const std::vector<uint8_t> chunk = BytesOf(ReferenceChunk());
#if VANTO_BUILD_VST3 || VANTO_BUILD_CLAP
  std::vector<uint8_t> withWord = chunk;
  Append(withWord, "\0\0\0\0", 4); // bypass off
  return {{withWord}};
#elif VANTO_BUILD_VST2
  std::vector<uint8_t> program = {'t', 'f', 'f', 'p'};
  Append(program, &IPlugVST2::kChunkVersion, 4);
  std::vector<uint8_t> bank = program;
  Append(program, chunk.data(), chunk.size());
  const int32_t nameLength = 9;
  Append(bank, &nameLength, 4);
  Append(bank, "Reference", 9);
  bank.push_back(1); // initialised
  Append(bank, chunk.data(), chunk.size());
  return {{program}, {chunk}, {bank, true}};
#elif VANTO_BUILD_STANDALONE
  return {{chunk}};
#else
  return {{chunk}};
#endif
}

// Hands a state to the build's host layer as its host would; true when the
// layer reports success.
bool SetStateThroughLayer(VANTOnogpu& plugin, LayerState state) {
  std::vector<uint8_t>& bytes = state.bytes;
#if VANTO_BUILD_VST3
  fakes::MemoryStream stream(std::move(bytes));
  return plugin.setComponentState(&stream) == vst3::kResultOk;
#elif VANTO_BUILD_VST2
  AEffect& effect = plugin.GetEffect();
  return effect.dispatcher(&effect, kEffSetChunk, state.bank ? 0 : 1,
                           static_cast<intptr_t>(bytes.size()), bytes.data(), 0.0f) == 1;
#elif VANTO_BUILD_STANDALONE
  ByteBlock chunk;
  chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
  return plugin.LoadState(chunk);
#elif VANTO_BUILD_CLAP
  struct Source {
    std::vector<uint8_t>* bytes;
    size_t position;
  } source{&bytes, 0};
  const clap::IStream stream{&source, [](const clap::IStream* s, void* buffer, uint64_t size) {
                               auto* self = static_cast<Source*>(s->ctx);
                               const size_t n = std::min<size_t>(
                                   static_cast<size_t>(size), self->bytes->size() - self->position);
                               if (n > 0)
                                 std::memcpy(buffer, self->bytes->data() + self->position, n);
                               self->position += n;
                               return static_cast<int64_t>(n);
                             }};
  return plugin.LoadState(&stream);
#elif VANTO_BUILD_LV2
  // The state interface of an instance that the host made with a URID map;
  // the chunk is the state's one value.
  static std::vector<std::string> uris;
  static LV2_URID_Map map{nullptr, [](LV2_URID_Map_Handle, const char* uri) -> LV2_URID {
                            for (size_t i = 0; i < uris.size(); ++i)
                              if (uris[i] == uri) return static_cast<LV2_URID>(i + 1);
                            uris.emplace_back(uri);
                            return static_cast<LV2_URID>(uris.size());
                          }};
  const LV2_Feature mapFeature{LV2_URID__map, &map};
  const LV2_Feature* features[] = {&mapFeature, nullptr};
  const std::string uri = Lv2PluginUri();
  if (!plugin.InstantiatePlugin(uri.c_str(), 48000.0, features)) return false;
  struct Value {
    std::vector<uint8_t> bytes;
    uint32_t type;
  } value{bytes, map.map(nullptr, LV2_ATOM__Chunk)};
  const auto retrieve = [](LV2_State_Handle handle, uint32_t, size_t* size, uint32_t* type,
                           uint32_t* flags) -> const void* {
    const auto* v = static_cast<const Value*>(handle);
    *size = v->bytes.size();
    *type = v->type;
    *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
    return v->bytes.data();
  };
  const auto* stateInterface =
      static_cast<const LV2_State_Interface*>(IPlugLV2::ExtensionDataProc(LV2_STATE__interface));
  return stateInterface->restore(static_cast<IPlugLV2*>(&plugin), retrieve, &value, 0, nullptr) ==
         LV2_STATE_SUCCESS;
#else
  return plugin.SetChunk(FourCharCode("MT74"), bytes.data(), static_cast<uint32_t>(bytes.size())) ==
         AAX_SUCCESS;
#endif
}

class StateChunkPerBuild : public ::testing::Test {
protected:
  ScopedDataHome dataHome;
  VANTOnogpu plugin{InstanceInfo{}};
};

TEST_F(StateChunkPerBuild, ReadsTheReferenceChunk) {
  const ByteBlock reference = ReferenceChunk();
  ASSERT_GT(reference.Size(), 32);
  EXPECT_EQ(plugin.UnserializeStateChunk(reference, 0), reference.Size());
  for (int i = 0; i < kNumParams; ++i)
    EXPECT_EQ(plugin.GetParam(i)->Value(), kNonDefaultValues[static_cast<size_t>(i)]) << i;
  EXPECT_EQ(plugin.GetPreset(0)->name, "Reference");
}

TEST_F(StateChunkPerBuild, HostLayerLoadsTheReferenceAndRefusesRandomBytes) {
  std::mt19937 random(2024);
  LayerState garbage{std::vector<uint8_t>(3000)};
  for (uint8_t& b : garbage.bytes) b = static_cast<uint8_t>(random());
  garbage.bytes[0] = 'X'; // not "RIFF", nor the VST 2.4 header

  for (const LayerState& state : ReferenceStates()) {
    SCOPED_TRACE(state.bytes.size());
    VANTOnogpu target{InstanceInfo{}};
    ASSERT_TRUE(SetStateThroughLayer(target, state));
    for (int i = 0; i < kNumParams; ++i)
      ASSERT_EQ(target.GetParam(i)->Value(), kNonDefaultValues[static_cast<size_t>(i)]) << i;

    // Read as a bypass word, the garbage would switch the host bypass on.
    EXPECT_FALSE(SetStateThroughLayer(target, garbage));
    EXPECT_FALSE(target.GetBypassed());
    for (int i = 0; i < kNumParams; ++i)
      EXPECT_EQ(target.GetParam(i)->Value(), kNonDefaultValues[static_cast<size_t>(i)]) << i;
  }
}

TEST_F(StateChunkPerBuild, WritesTheReferenceChunk) {
  for (int i = 0; i < kNumParams; ++i)
    plugin.GetParam(i)->SetPlainValue(kNonDefaultValues[static_cast<size_t>(i)]);
  plugin.GetPreset(0)->SetName("Reference");
  ByteBlock chunk;
  ASSERT_TRUE(plugin.SerializeStateChunk(chunk));
  EXPECT_TRUE(chunk == ReferenceChunk());
}

} // namespace
