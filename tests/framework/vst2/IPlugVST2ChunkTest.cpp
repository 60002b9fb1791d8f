/*
 * Tests the VST 2 chunk calls of a test plug-in against a fake host. A program chunk is an
 * eight-byte header (four magic bytes, then a 32-bit version) followed by the serialized state. A
 * bank chunk is the same header followed by, for each preset, a 32-bit name length, the name, a
 * flag byte and that preset's state. Each test fetches chunks through Dispatch, sets them back,
 * and checks both parameter values and preset records, so a refused chunk must leave both
 * untouched. A separate test covers FillEmptyPresets, which fills uninitialized preset slots with
 * the current state.
 */
#include "framework/vst2/TestPlugVST2.h"

#include "entries/vst2/FillEmptyPresets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

class IPlugVST2ChunkTest : public ::testing::Test {
protected:
  FakeVstHost host;
  // Declared after host, so the fake host is constructed before the plug and destroyed after it.
  TestPlugVST2 plug{TestPlugVST2::HostInfo()};

  // Fetches a chunk the way a host does and copies it out.
  std::vector<uint8_t> GetChunk(bool bank) {
    void* data = nullptr;
    // Index 0 asks for the bank and 1 for the current program. The buffer stays the plug's and is
    // only promised until the next chunk call, so its bytes are copied out here.
    intptr_t size = plug.Dispatch(kEffGetChunk, bank ? 0 : 1, 0, &data);
    if (size <= 0 || data == nullptr) return {};
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + size);
  }
  // Takes the bytes by value so Dispatch gets a writable pointer into a copy the test owns; the
  // value argument carries the byte count.
  intptr_t SetChunk(bool bank, std::vector<uint8_t> bytes) {
    return plug.Dispatch(kEffSetChunk, bank ? 0 : 1, static_cast<intptr_t>(bytes.size()),
                         bytes.data());
  }
  void SetValues(double gain, double mode) {
    plug.GetParam(TestPlugVST2::kGain)->SetPlainValue(gain);
    plug.GetParam(TestPlugVST2::kMode)->SetPlainValue(mode);
  }
  double Gain() const { return plug.GetParam(TestPlugVST2::kGain)->Value(); }
  double Mode() const { return plug.GetParam(TestPlugVST2::kMode)->Value(); }

  // The version is copied in the machine's byte order, so 0x10000 becomes 00 00 01 00 on a
  // little-endian machine.
  static std::vector<uint8_t> Header(int32_t version = IPlugVST2::kChunkVersion) {
    std::vector<uint8_t> bytes = {'t', 'f', 'f', 'p', 0, 0, 0, 0};
    std::memcpy(bytes.data() + 4, &version, 4);
    return bytes;
  }
  // The plug's current state as SerializeStateChunk writes it, which is the payload expected after
  // the header.
  std::vector<uint8_t> StateBytes() const {
    ByteBlock block;
    plug.SerializeStateChunk(block);
    return std::vector<uint8_t>(block.GetData(), block.GetData() + block.Size());
  }
};

TEST_F(IPlugVST2ChunkTest, ProgramChunkIsTheHeaderAndTheStateAndRoundTrips) {
  SetValues(-6.0, 2.0);
  std::vector<uint8_t> chunk = GetChunk(false);
  std::vector<uint8_t> expected = Header();
  std::vector<uint8_t> state = StateBytes();
  expected.insert(expected.end(), state.begin(), state.end());
  EXPECT_EQ(chunk, expected);
  EXPECT_EQ(std::vector<uint8_t>(chunk.begin() + 4, chunk.begin() + 8),
            (std::vector<uint8_t>{0x00, 0x00, 0x01, 0x00})); // 0x10000, little-endian

  // Different values are set first, so a round trip that changed nothing could not pass.
  SetValues(3.0, 0.0);
  EXPECT_EQ(SetChunk(false, chunk), 1);
  EXPECT_DOUBLE_EQ(Gain(), -6.0);
  EXPECT_DOUBLE_EQ(Mode(), 2.0);
  // The current preset follows the restored state.
  PresetRecord* current = plug.GetPreset(plug.GetCurrentPresetIdx());
  // The current preset's stored chunk must equal the bare state, without the header.
  EXPECT_EQ(std::vector<uint8_t>(current->chunk.GetData(),
                                 current->chunk.GetData() + current->chunk.Size()),
            state);
}

TEST_F(IPlugVST2ChunkTest, ChunkHandedToTheHostStaysUntilTheNextChunkCall) {
  void* first = nullptr;
  intptr_t size = plug.Dispatch(kEffGetChunk, 1, 0, &first);
  ASSERT_GT(size, 8);
  std::vector<uint8_t> copy(static_cast<uint8_t*>(first), static_cast<uint8_t*>(first) + size);
  // Unrelated dispatcher and setParameter calls in between must not move or overwrite the buffer
  // already handed out.
  plug.Dispatch(kEffGetParamDisplay, 0, 0, nullptr);
  plug.GetEffect().setParameter(&plug.GetEffect(), 0, 0.9f);
  EXPECT_EQ(std::memcmp(first, copy.data(), copy.size()), 0);
  // With no place to put the pointer, the call returns 0.
  EXPECT_EQ(plug.Dispatch(kEffGetChunk, 1, 0, nullptr), 0);
}

TEST_F(IPlugVST2ChunkTest, BankChunkHoldsEveryPresetAndRoundTrips) {
  PresetRecord* first = plug.GetPreset(0);
  first->initialized = true;
  first->SetName("First");
  PresetRecord* second = plug.GetPreset(1);
  SetValues(12.0, 1.0);
  second->initialized = true;
  second->SetName("Second");
  plug.SerializeStateChunk(second->chunk);
  std::vector<uint8_t> secondState = StateBytes();
  SetValues(-3.0, 2.0); // live state, written into the current preset 0
  std::vector<uint8_t> liveState = StateBytes();

  std::vector<uint8_t> chunk = GetChunk(true);
  std::vector<uint8_t> expected = Header();
  // A name goes in as a 32-bit length in machine byte order followed by its bytes, with no
  // terminator; "First" takes 4 + 5 = 9 bytes.
  auto putName = [&expected](const std::string& name) {
    int32_t length = static_cast<int32_t>(name.size());
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&length);
    expected.insert(expected.end(), p, p + 4);
    expected.insert(expected.end(), name.begin(), name.end());
  };
  putName("First");
  // Flag byte 1 marks an initialized preset. Preset 0 carries the live state because it is
  // current, not any state saved into it earlier.
  expected.push_back(1);
  expected.insert(expected.end(), liveState.begin(), liveState.end());
  putName("Second");
  expected.push_back(1);
  expected.insert(expected.end(), secondState.begin(), secondState.end());
  EXPECT_EQ(chunk, expected);

  // Restoring the bank recalls the current preset, whatever the live values.
  SetValues(0.0, 0.0);
  first->SetName("Changed");
  // Preset 0 was renamed and the values zeroed, so passing requires both the names and the current
  // preset's state to come from the chunk.
  EXPECT_EQ(SetChunk(true, chunk), 1);
  EXPECT_EQ(plug.GetPreset(0)->name, "First");
  EXPECT_EQ(plug.GetPreset(1)->name, "Second");
  EXPECT_DOUBLE_EQ(Gain(), -3.0);
  EXPECT_DOUBLE_EQ(Mode(), 2.0);
  // Switching to program 1 loads its stored state, which shows the second preset's state was
  // restored as well.
  plug.Dispatch(kEffSetProgram, 0, 1);
  EXPECT_DOUBLE_EQ(Gain(), 12.0);
}

TEST_F(IPlugVST2ChunkTest, SetChunkForms) {
  // Each case sets gain to 5 first, so a gain of 0 afterwards means this state was applied.
  std::vector<uint8_t> state = StateBytes(); // gain 0, mode 0
  auto withHeader = [&state](int32_t version) {
    std::vector<uint8_t> bytes = Header(version);
    bytes.insert(bytes.end(), state.begin(), state.end());
    return bytes;
  };
  // A valid program chunk followed by 1000 bytes of 0x5A, which must be refused rather than
  // ignored.
  std::vector<uint8_t> trailing = withHeader(0x10000);
  trailing.insert(trailing.end(), 1000, uint8_t(0x5A));
  struct Case {
    const char* what;
    bool bank;
    std::vector<uint8_t> bytes;
    intptr_t result;
    bool applied;
  };
  // Index 0 still accepts a program chunk whose header version is 0xFFFF, and a program index
  // accepts the state with or without the header. A cut header, a bank with no presets or trailing
  // bytes all return 0.
  const Case cases[] = {
      {"program chunk without the header", false, state, 1, true},
      {"program chunk at index 0 with an old header version", true, withHeader(0xFFFF), 1, true},
      {"program chunk with the header at a program index", false, withHeader(0x10000), 1, true},
      {"header cut short", false, {'t', 'f', 'f', 'p', 0, 0}, 0, false},
      {"magic alone", true, {'t', 'f', 'f', 'p'}, 0, false},
      {"three bytes", false, {'t', 'f', 'f'}, 0, false},
      {"bank header without presets", true, Header(), 0, false},
      {"program chunk with bytes after it", false, trailing, 0, false},
  };
  for (const Case& c : cases) {
    SetValues(5.0, 1.0);
    EXPECT_EQ(SetChunk(c.bank, c.bytes), c.result) << c.what;
    EXPECT_DOUBLE_EQ(Gain(), c.applied ? 0.0 : 5.0) << c.what;
  }
}

TEST_F(IPlugVST2ChunkTest, MissingOrEmptyDataIsRefused) {
  SetValues(5.0, 1.0);
  uint8_t byte = 0;
  // A null pointer, a zero size and a negative size are each refused, and none of them changes the
  // state.
  EXPECT_EQ(plug.Dispatch(kEffSetChunk, 1, 10, nullptr), 0);
  EXPECT_EQ(plug.Dispatch(kEffSetChunk, 0, 0, &byte), 0);
  EXPECT_EQ(plug.Dispatch(kEffSetChunk, 1, -4, &byte), 0);
  EXPECT_DOUBLE_EQ(Gain(), 5.0);
}

TEST_F(IPlugVST2ChunkTest, RandomBytesChangeNothing) {
  SetValues(5.0, 1.0);
  const ByteBlock preset = plug.GetPreset(0)->chunk;
  // The fixed seed makes the 200 rounds repeat exactly from run to run.
  std::mt19937 random(1234);
  for (int round = 0; round < 200; ++round) {
    // Lengths run from 0 to 95 bytes. On even rounds with at least 8 bytes a valid header is
    // written over the start, so the parser gets past it into the body. Every third round goes to
    // the bank index.
    std::vector<uint8_t> bytes(random() % 96);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    if (round % 2 == 0 && bytes.size() >= 8) std::memcpy(bytes.data(), Header().data(), 8);
    ASSERT_EQ(SetChunk(round % 3 == 0, bytes), 0) << round;
    ASSERT_DOUBLE_EQ(Gain(), 5.0) << round;
    ASSERT_TRUE(plug.GetPreset(0)->chunk == preset) << "the current preset is not rewritten";
  }
}

TEST_F(IPlugVST2ChunkTest, BankWithAnyDamagedPartChangesNothing) {
  for (int i = 0; i < 2; ++i) {
    plug.GetPreset(i)->initialized = true;
    plug.GetPreset(i)->SetName(i == 0 ? "First" : "Second");
  }
  SetValues(12.0, 1.0);
  plug.SerializeStateChunk(plug.GetPreset(1)->chunk);
  SetValues(-3.0, 2.0);
  const std::vector<uint8_t> bank = GetChunk(true);
  const std::vector<uint8_t> state = StateBytes();
  // The second preset starts after the header, the first name, its flag and state.
  const size_t second = 8 + 4 + 5 + 1 + state.size();
  // The name spans second+4 to second+9, so the flag sits at second+10 and the state begins at
  // second+11.
  ASSERT_EQ(std::string(bank.begin() + second + 4, bank.begin() + second + 10), "Second");

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases = {
      {"second state's tag damaged", bank},
      {"cut inside the second name", {bank.begin(), bank.begin() + second + 6}},
      {"cut before the second flag", {bank.begin(), bank.begin() + second + 10}},
      {"second state cut short", {bank.begin(), bank.end() - 4}},
      {"bytes after the last preset", bank},
  };
  cases.back().bytes.insert(cases.back().bytes.end(), 1000, uint8_t(0x5A));
  cases[0].bytes[second + 11] ^= 0xFF; // inside the state's tag
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetValues(5.0, 1.0);
    // Renaming preset 0 each round shows that no earlier part of a damaged bank is applied before
    // the damage is found.
    plug.GetPreset(0)->SetName("Kept");
    EXPECT_EQ(SetChunk(true, c.bytes), 0);
    EXPECT_DOUBLE_EQ(Gain(), 5.0);
    EXPECT_EQ(plug.GetPreset(0)->name, "Kept");
  }
  // The undamaged bank still loads, so each refusal above came from its damage alone.
  EXPECT_EQ(SetChunk(true, bank), 1);
  EXPECT_EQ(plug.GetPreset(0)->name, "First");
  EXPECT_DOUBLE_EQ(Gain(), -3.0);
}

TEST(FillEmptyPresets, EmptySlotsTakeTheCurrentStateAsEmpty) {
  PluginConfig config = TestPlugVST2::Config();
  // Three slots, of which only the middle one is initialized.
  config.nPresets = 3;
  TestPlugVST2 plug(InstanceInfo{}, config);
  plug.GetParam(TestPlugVST2::kGain)->SetPlainValue(7.5);
  PresetRecord* kept = plug.GetPreset(1);
  kept->initialized = true;
  kept->SetName("Mine");

  // Slots 0 and 2 are uninitialized, so they become "Empty" holding the state at gain 7.5. Slot 1
  // keeps its name and its empty chunk.
  FillEmptyPresets(plug);
  ByteBlock state;
  plug.SerializeStateChunk(state);
  for (int i : {0, 2}) {
    EXPECT_TRUE(plug.GetPreset(i)->initialized);
    EXPECT_EQ(plug.GetPreset(i)->name, "Empty");
    EXPECT_TRUE(plug.GetPreset(i)->chunk == state);
  }
  EXPECT_EQ(plug.GetPreset(1)->name, "Mine");
  EXPECT_EQ(plug.GetPreset(1)->chunk.Size(), 0);

  // A second pass finds nothing to fill.
  plug.GetParam(TestPlugVST2::kGain)->SetPlainValue(0.0);
  FillEmptyPresets(plug);
  EXPECT_TRUE(plug.GetPreset(0)->chunk == state);
}

} // namespace
