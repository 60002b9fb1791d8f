/*
 * Each test creates instances through an exported entry and drives them only through the record's
 * dispatcher, parameter and process callbacks. The shared object is opened once per suite and
 * looked up by symbol name. Each test gets a fresh temporary folder as XDG_DATA_HOME, so
 * configuration files written there reach only that test's instances. Every instance the fixture
 * creates is recorded and closed in TearDown. Helpers wrap text queries, whole parameter snapshots
 * and chunk transfer; tests compare snapshots before and after bad input to show nothing changed.
 */
#include "framework/PluginConfig.h"
#include "framework/vst2/AEffect.h"
#include "framework/vst2/Vst2HeadlessEditor.h"
#include "framework/vst2/VstEditorRect.h"
#include "framework/vst2/VstEffectOpcodes.h"
#include "framework/vst2/VstParameterProperties.h"
#include "support/FakeVstHost.h"
#include "support/ScopedEnvVar.h"
#include "support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

// Loads the built VST 2.4 deliverable the way a host does and drives it
// through its entries and its effect record.

namespace {

using EntryProc = AEffect* (*)(AudioMasterCallback);

// Parameter count the record must report; AllParameters and the bad-index test rely on indices 0
// to 33 being the valid range.
constexpr int kNumParams = 34;
// Index of "Processing Mode", whose normalised value selects a named mode such as "Mid/Sum" or
// "MultiChannel".
constexpr int kParamProcessingMode = 3;
// Index of "Output Volume"; its normalised value maps linearly onto dB, which the parameter test
// checks at three points.
constexpr int kParamOutputVolume = 22;

// Fixture shared by all tests below: the static library handle lives for the suite, while the data
// folder, its environment variable, the fake host and the list of instances are rebuilt for every
// test.
class Vst2EntryTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    std::string path = std::string(VANTO_OUT_DIR) + "/VANTOnogpu-vst2.so";
    // RTLD_NOW resolves every symbol at load, so an unresolved dependency fails here rather than
    // inside a test; RTLD_LOCAL keeps the plug-in's symbols out of the global namespace, so
    // lookups go through this handle only.
    library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
  }
  static void TearDownTestSuite() {
    if (library) dlclose(library);
    library = nullptr;
  }
  void TearDown() override {
    // Runs before the members are destroyed, so each instance is closed while the data folder and
    // its environment variable still exist; instances created unopened are closed too.
    for (AEffect* effect : effects) Dispatch(effect, kEffClose);
  }

  static EntryProc Entry(const char* name) {
    // Returns null for any name the library does not export, which the export test uses to prove
    // internal symbols are hidden.
    return reinterpret_cast<EntryProc>(dlsym(library, name));
  }
  // Creates and opens an instance, closed again at the end of the test.
  AEffect* Create(const char* entry = "VSTPluginMain", bool open = true) {
    EntryProc proc = Entry(entry);
    if (proc == nullptr) return nullptr;
    // The host callback is passed as a plain function pointer, as a real host passes its
    // audioMaster.
    AEffect* effect = proc(&FakeVstHost::Callback);
    if (effect == nullptr) return nullptr;
    // Recorded before opening, so TearDown closes the instance even if a later assertion in the
    // test fails.
    effects.push_back(effect);
    if (open) Dispatch(effect, kEffOpen);
    return effect;
  }
  static intptr_t Dispatch(AEffect* effect, int32_t opcode, int32_t index = 0, intptr_t value = 0,
                           void* ptr = nullptr, float opt = 0.0f) {
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
  }
  static std::string Text(AEffect* effect, int32_t opcode, int32_t index = 0) {
    // Zero-filled 256-byte buffer, larger than any name the VST 2 limits allow, so an opcode that
    // writes nothing returns an empty string.
    char buffer[256] = {};
    Dispatch(effect, opcode, index, 0, buffer);
    return buffer;
  }
  static std::vector<float> AllParameters(AEffect* effect) {
    std::vector<float> values;
    // Snapshot in index order; two snapshots compare equal only if every one of the 34 values
    // matches exactly.
    for (int i = 0; i < kNumParams; ++i) values.push_back(effect->getParameter(effect, i));
    return values;
  }
  static std::vector<uint8_t> GetChunk(AEffect* effect, bool bank) {
    void* data = nullptr;
    // Index 0 asks for the bank chunk and 1 for the program chunk; the plug-in writes a pointer to
    // its buffer into data and returns the size.
    intptr_t size = Dispatch(effect, kEffGetChunk, bank ? 0 : 1, 0, &data);
    if (size <= 0 || data == nullptr) return {};
    // The bytes are copied into a vector so the test keeps them after further calls on the
    // instance.
    return std::vector<uint8_t>(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  }
  static intptr_t SetChunk(AEffect* effect, bool bank, std::vector<uint8_t> bytes) {
    // Takes the bytes by value, so callers may pass temporaries, and hands the size in value and
    // the data in ptr, matching the dispatcher's set-chunk layout.
    return Dispatch(effect, kEffSetChunk, bank ? 0 : 1, static_cast<intptr_t>(bytes.size()),
                    bytes.data());
  }

  // Inline static so the handle needs no separate definition; it stays null if dlopen failed.
  static inline void* library = nullptr;
  ScopedTempFolder dataHome;
  // Declared after dataHome so the folder exists before its path is exported, and the variable is
  // restored before the folder is removed, since members are destroyed in reverse order.
  ScopedEnvVar dataHomeVar{"XDG_DATA_HOME", dataHome.str()};
  FakeVstHost host;
  std::vector<AEffect*> effects;
};

TEST_F(Vst2EntryTest, OnlyTheTwoEntriesAreExported) {
  EXPECT_NE(Entry("VSTPluginMain"), nullptr);
  EXPECT_NE(Entry("main"), nullptr);
  // Mangled names of internal functions; a null lookup shows the library exports nothing beyond
  // the two entries.
  EXPECT_EQ(dlsym(library, "_Z20CreatePluginInstanceRK12InstanceInfo"), nullptr);
  EXPECT_EQ(dlsym(library, "_Z12LookUpHostIdPKc"), nullptr);
}

TEST_F(Vst2EntryTest, BothEntriesReturnTheEffectRecord) {
  for (const char* entry : {"VSTPluginMain", "main"}) {
    SCOPED_TRACE(entry);
    // Created without kEffOpen so the record's fields are checked exactly as the entry returns
    // them.
    AEffect* effect = Create(entry, false);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->magic, kVstEffectMagic);
    EXPECT_EQ(effect->numParams, 34);
    EXPECT_EQ(effect->numPrograms, 1);
    EXPECT_EQ(effect->numInputs, 4);
    EXPECT_EQ(effect->numOutputs, 10);
    // Expected flags with the editor bit set; the HasUI test below shows the lowest bit is the one
    // cleared when the editor is disabled.
    EXPECT_EQ(effect->flags, 0x1031);
    EXPECT_EQ(effect->uniqueID, FourCharCode("MT74"));
    EXPECT_EQ(effect->version, 2770);
    EXPECT_EQ(effect->initialDelay, 0);
    EXPECT_EQ(effect->ioRatio, 1.0f);
    EXPECT_NE(effect->object, nullptr);

    Dispatch(effect, kEffOpen);
    EXPECT_EQ(Text(effect, kEffGetEffectName), "VANTOnogpu");
    EXPECT_EQ(Text(effect, kEffGetVendorString), "Marlowtone");
    EXPECT_EQ(Text(effect, kEffGetProductString), "VANTOnogpu");
    EXPECT_EQ(Dispatch(effect, kEffGetVendorVersion), 2770);
    EXPECT_EQ(Dispatch(effect, kEffGetPlugCategory), kVstCategoryEffect);
    EXPECT_EQ(Dispatch(effect, kEffGetVstVersion), 2400);
    // The single preset slot keeps "Init": no "Empty" preset is made.
    EXPECT_EQ(Text(effect, kEffGetProgramNameIndexed, 0), "Init");
    EXPECT_EQ(Text(effect, kEffGetProgramName), "Init");
    // Index 1 lies past the single program, so the call must return 0 even with a null buffer.
    EXPECT_EQ(Dispatch(effect, kEffGetProgramNameIndexed, 1, 0, nullptr), 0);
  }
  // Each entry call yields its own record, so the two instances are distinct.
  EXPECT_NE(effects[0], effects[1]);
}

TEST_F(Vst2EntryTest, HasUIZeroClearsTheEditorFlagAtTheFirstDispatcherCall) {
  std::filesystem::create_directories(dataHome.path() / "VANTOnogpu");
  // Configuration file read from the plug-in's folder under the test's XDG_DATA_HOME.
  std::ofstream(dataHome.path() / "VANTOnogpu" / "plugin.ini") << "HasUI=0\n";
  AEffect* effect = Create("VSTPluginMain", false);
  ASSERT_NE(effect, nullptr);
  // Immediately after the entry returns, the flags still show an editor; the setting takes effect
  // only once the dispatcher runs.
  EXPECT_EQ(effect->flags, 0x1031);
  // Any opcode counts as the first dispatcher call; kEffGetVstVersion is used because it has no
  // side effects.
  Dispatch(effect, kEffGetVstVersion);
  EXPECT_EQ(effect->flags, 0x1030);

  // Overwriting the file with HasUI=1 before creating a second instance shows the flag is decided
  // per instance, not once for the process.
  std::ofstream(dataHome.path() / "VANTOnogpu" / "plugin.ini") << "HasUI=1\n";
  AEffect* withEditor = Create();
  EXPECT_EQ(withEditor->flags, 0x1031);
}

// The editor's rectangle is its pixel size, closed at scale 1 and open at
// scale 2, for Ardour 6 pixels shorter, since Ardour's window for it is that
// much taller than the rectangle (a black band below the editor otherwise).
TEST_F(Vst2EntryTest, TheEditorsRectangleIsTheSizeTheHostsWindowMustHave) {
  const struct {
    const char* product;
    int height1, height2;
  } hosts[] = {{"REAPER", 520, 1040}, {"Ardour", 514, 1034}, {"Bitwig Studio", 520, 1040}};
  for (const auto& h : hosts) {
    SCOPED_TRACE(h.product);
    // Read by the fake host callback when the plug-in asks for the host's product, which selects
    // the height correction.
    host.productText = h.product;
    AEffect* effect = Create();
    ASSERT_NE(effect, nullptr);
    VstEditorRect* rect = nullptr;
    // The rectangle pointer is returned through ptr as a pointer to the plug-in's own rectangle,
    // so rect is reused after the scale change.
    ASSERT_EQ(Dispatch(effect, kEffEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->right, 548);
    EXPECT_EQ(rect->bottom, h.height1);
    HeadlessEditorRequest open;
    open.op = HeadlessEditorRequest::kOpen;
    open.scale = 2.0f;
    // Opens the headless editor at scale 2 through the vendor-specific opcode; the width doubles
    // from 548 to 1096 and the height follows the host's second value.
    ASSERT_EQ(Dispatch(effect, kEffVendorSpecific, kHeadlessEditorCode, 0, &open), 1);
    ASSERT_EQ(Dispatch(effect, kEffEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right, 1096);
    EXPECT_EQ(rect->bottom, h.height2);
  }
}

TEST_F(Vst2EntryTest, ParametersThroughTheRecord) {
  AEffect* effect = Create();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(Text(effect, kEffGetParamName, kParamOutputVolume), "Output Volume");
  EXPECT_EQ(Text(effect, kEffGetParamLabel, kParamOutputVolume), "dB");
  EXPECT_EQ(Text(effect, kEffGetParamDisplay, kParamOutputVolume), "0.0");
  // Normalised 0.5 shows as 0.0 dB.
  EXPECT_FLOAT_EQ(effect->getParameter(effect, kParamOutputVolume), 0.5f);

  effect->setParameter(effect, kParamOutputVolume, 0.75f);
  EXPECT_FLOAT_EQ(effect->getParameter(effect, kParamOutputVolume), 0.75f);
  // With 0.75 showing 12.0 dB and 0.5 showing 0.0, the mapping is dB = 48 × value − 24, so -6 dB
  // gives (−6 + 24) / 48 = 18/48.
  EXPECT_EQ(Text(effect, kEffGetParamDisplay, kParamOutputVolume), "12.0");

  char minusSix[] = "-6";
  EXPECT_EQ(Dispatch(effect, kEffString2Parameter, kParamOutputVolume, 0, minusSix), 1);
  EXPECT_FLOAT_EQ(effect->getParameter(effect, kParamOutputVolume), 18.0f / 48.0f);
  char multi[] = "MultiChannel";
  // Text is matched against the mode names; "MultiChannel" is the last mode, at normalised 1.0.
  EXPECT_EQ(Dispatch(effect, kEffString2Parameter, kParamProcessingMode, 0, multi), 1);
  EXPECT_FLOAT_EQ(effect->getParameter(effect, kParamProcessingMode), 1.0f);
  // The display is cut to seven characters, hence "MultiCh".
  EXPECT_EQ(Text(effect, kEffGetParamDisplay, kParamProcessingMode), "MultiCh");
  char loud[] = "loud"; // names no value: refused with nothing changed
  EXPECT_EQ(Dispatch(effect, kEffString2Parameter, kParamOutputVolume, 0, loud), 0);
  EXPECT_FLOAT_EQ(effect->getParameter(effect, kParamOutputVolume), 18.0f / 48.0f);

  EXPECT_EQ(Dispatch(effect, kEffCanBeAutomated, 0), 0); // "GUI Scale"
  EXPECT_EQ(Dispatch(effect, kEffCanBeAutomated, kParamOutputVolume), 1);
}

TEST_F(Vst2EntryTest, ParameterNamesAreDistinctAndLabelsAndDisplaysShort) {
  AEffect* effect = Create();
  ASSERT_NE(effect, nullptr);
  std::set<std::string> names;
  for (int i = 0; i < kNumParams; ++i) {
    SCOPED_TRACE(i);
    VstParameterProperties properties{};
    // The properties label carries the full parameter name, against which the short name is
    // compared.
    ASSERT_EQ(Dispatch(effect, kEffGetParameterProperties, i, 0, &properties), 1);
    const std::string fullName = properties.label;
    const std::string name = Text(effect, kEffGetParamName, i);
    // Short names are the first 15 characters of the full name, and every one must still be
    // unique.
    EXPECT_EQ(name, fullName.substr(0, 15));
    EXPECT_TRUE(names.insert(name).second) << "\"" << name << "\" twice";
    // Labels and displays are held to seven characters, the length the old VST 2 limits give.
    EXPECT_LE(Text(effect, kEffGetParamLabel, i).size(), 7u);
    EXPECT_LE(Text(effect, kEffGetParamDisplay, i).size(), 7u);
  }
  // Example of truncation: "Enable Keyboard Control" keeps its first 15 characters.
  EXPECT_EQ(Text(effect, kEffGetParamName, 29), "Enable Keyboard"); // "Enable Keyboard Control"
}

TEST_F(Vst2EntryTest, BadParameterIndicesAreIgnored) {
  AEffect* effect = Create();
  ASSERT_NE(effect, nullptr);
  std::vector<float> before = AllParameters(effect);
  // One below the range, exactly one past it, and far past it.
  for (int32_t index : {-1, kNumParams, 1000}) {
    effect->setParameter(effect, index, 0.3f);
    // Out-of-range reads give 0, and the write above must not have landed anywhere.
    EXPECT_EQ(effect->getParameter(effect, index), 0.0f);
    char buffer[16] = "untouched";
    for (int32_t opcode : {kEffGetParamName, kEffGetParamLabel, kEffGetParamDisplay,
                           kEffString2Parameter, kEffCanBeAutomated})
      EXPECT_EQ(Dispatch(effect, opcode, index, 0, buffer), 0);
    // No opcode wrote into the buffer for a bad index.
    EXPECT_STREQ(buffer, "untouched");
  }
  // The writes with bad indices changed none of the 34 parameters.
  EXPECT_EQ(AllParameters(effect), before);
}

// Four input and ten output channels of one block at 48 kHz.
struct Block {
  // Frame count used as the announced block size in the processing tests.
  static constexpr int kFrames = 512;
  std::array<std::vector<float>, 4> in;
  std::array<std::vector<float>, 10> out;
  std::array<float*, 4> inPtrs{};
  std::array<float*, 10> outPtrs{};

  explicit Block(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    for (int c = 0; c < 4; ++c) {
      in[c].resize(kFrames);
      // Only the main pair gets noise; the side-chain pair, channels 2 and 3, stays silent.
      for (float& s : in[c]) s = c < 2 ? noise(random) : 0.0f;
      inPtrs[c] = in[c].data();
    }
    for (int c = 0; c < 10; ++c) {
      // Outputs start at 9.0, a value no processing would produce, so samples the plug-in did not
      // write are easy to spot.
      out[c].assign(kFrames, 9.0f);
      outPtrs[c] = out[c].data();
    }
  }
};

TEST_F(Vst2EntryTest, ProcessesBlocksTransparentlyWithTheDefaults) {
  AEffect* effect = Create();
  ASSERT_NE(effect, nullptr);
  // Sample rate, block size and mains on must come before processReplacing, as a host sets them
  // up.
  Dispatch(effect, kEffSetSampleRate, 0, 0, nullptr, 48000.0f);
  Dispatch(effect, kEffSetBlockSize, 0, Block::kFrames);
  Dispatch(effect, kEffMainsChanged, 0, 1);
  // After the reset the output glides from the band sum to the dry signal;
  // once settled, untouched settings pass the input through.
  constexpr unsigned kSettleBlocks = 8;
  for (unsigned round = 0; round < kSettleBlocks + 4; ++round) {
    // A different seed each round, so every block has new noise.
    Block block(round);
    effect->processReplacing(effect, block.inPtrs.data(), block.outPtrs.data(), Block::kFrames);
    for (int c = 0; c < 10; ++c)
      for (int i = 0; i < Block::kFrames; ++i) ASSERT_TRUE(std::isfinite(block.out[c][i]));
    // The first eight rounds are only checked for finite output while the start-up glide settles.
    if (round < kSettleBlocks) continue;
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < Block::kFrames; ++i)
        ASSERT_NEAR(block.out[c][i], block.in[c][i], 1e-5) << round << " " << c << " " << i;
    // Only frame 0 of the eight outputs after the main pair is checked; they must be silent with
    // default routing.
    for (int c = 2; c < 10; ++c) ASSERT_NEAR(block.out[c][0], 0.0f, 1e-9) << c;
  }

  // The host's bypass copies inputs to outputs, also for the side-chain pair.
  Dispatch(effect, kEffSetBypass, 0, 1);
  Block block(99);
  // Constant side-chain input so its copy to output 2 can be checked exactly.
  block.in[2].assign(Block::kFrames, 0.25f);
  effect->processReplacing(effect, block.inPtrs.data(), block.outPtrs.data(), Block::kFrames);
  // Bypass copies samples unchanged, so exact equality is expected.
  EXPECT_EQ(block.out[0][100], block.in[0][100]);
  EXPECT_EQ(block.out[2][100], 0.25f);
}

TEST_F(Vst2EntryTest, BadProcessArgumentsAreSurvived) {
  AEffect* effect = Create();
  ASSERT_NE(effect, nullptr);
  Dispatch(effect, kEffSetSampleRate, 0, 0, nullptr, 44100.0f);
  Dispatch(effect, kEffSetBlockSize, 0, Block::kFrames);
  Dispatch(effect, kEffMainsChanged, 0, 1);
  Block block(1);
  // Zero frames must leave the outputs untouched at their 9.0 fill.
  effect->processReplacing(effect, block.inPtrs.data(), block.outPtrs.data(), 0);
  EXPECT_EQ(block.out[0][0], 9.0f);
  effect->processReplacing(effect, nullptr, nullptr, Block::kFrames);
  effect->processDoubleReplacing(effect, nullptr, nullptr, Block::kFrames);
  // Null inputs with valid outputs are treated as silent input, so the first output ends up near
  // zero rather than 9.0.
  effect->processReplacing(effect, nullptr, block.outPtrs.data(), Block::kFrames);
  EXPECT_NEAR(block.out[0][10], 0.0f, 1e-9); // silence in, (nearly) silence out
  // Single null channel pointers inside otherwise valid arrays must not crash either.
  block.outPtrs[0] = nullptr;
  block.inPtrs[1] = nullptr;
  effect->processReplacing(effect, block.inPtrs.data(), block.outPtrs.data(), Block::kFrames);
  // Longer than the announced block: processed in pieces.
  Block longBlock(2);
  // 5000 frames is almost ten times the announced 512, so the plug-in must split the call into
  // pieces.
  std::vector<float> longIn(5000, 0.1f), longOut(5000, 9.0f);
  std::array<float*, 4> inPtrs = {longIn.data(), longIn.data(), nullptr, nullptr};
  std::array<float*, 10> outPtrs = {longOut.data()};
  effect->processReplacing(effect, inPtrs.data(), outPtrs.data(), 5000);
  // Constant 0.1 on both main inputs; the last frame shows the final piece was processed and
  // passed the signal through.
  EXPECT_NEAR(longOut[4999], 0.1f, 1e-4);
}

TEST_F(Vst2EntryTest, ProgramChunkRoundTrip) {
  AEffect* source = Create();
  ASSERT_NE(source, nullptr);
  source->setParameter(source, kParamOutputVolume, 0.75f);
  // 0.6 selects the mode displayed as "Mid/Sum", checked after the restore.
  source->setParameter(source, kParamProcessingMode, 0.6f); // "Mid/Sum"
  source->setParameter(source, 9, 1.0f);                    // "LF Mute"
  std::vector<uint8_t> chunk = GetChunk(source, false);
  ASSERT_GT(chunk.size(), 40u);
  // The program chunk starts with this four-byte tag and four fixed bytes; the state chunk follows
  // at offset 8.
  EXPECT_EQ(std::string(chunk.begin(), chunk.begin() + 4), "tffp");
  EXPECT_EQ(std::vector<uint8_t>(chunk.begin() + 4, chunk.begin() + 8),
            (std::vector<uint8_t>{0x00, 0x00, 0x01, 0x00}));
  EXPECT_EQ(std::string(chunk.begin() + 8, chunk.begin() + 12), "RIFF");
  // Offsets 20 to 27 of the program chunk, that is 12 to 19 of the embedded state chunk.
  EXPECT_EQ(std::string(chunk.begin() + 20, chunk.begin() + 28), "MTCMMTCS");

  AEffect* target = Create();
  ASSERT_NE(target, nullptr);
  // A fresh instance must differ first, or the equality after the restore would prove nothing.
  EXPECT_NE(AllParameters(target), AllParameters(source));
  EXPECT_EQ(SetChunk(target, false, chunk), 1);
  EXPECT_EQ(AllParameters(target), AllParameters(source));
  EXPECT_EQ(Text(target, kEffGetParamDisplay, kParamProcessingMode), "Mid/Sum");
  // The program chunk of the restored instance is the same.
  EXPECT_EQ(GetChunk(target, false), chunk);
}

TEST_F(Vst2EntryTest, BankChunkRoundTrip) {
  AEffect* source = Create();
  ASSERT_NE(source, nullptr);
  source->setParameter(source, kParamOutputVolume, 0.25f);
  source->setParameter(source, 30, 1.0f); // "Swap Left/Right"
  std::vector<uint8_t> bank = GetChunk(source, true);
  ASSERT_GT(bank.size(), 50u);
  EXPECT_EQ(std::string(bank.begin(), bank.begin() + 4), "tffp");
  // The program name's length as a little-endian 32-bit word at offset 8, followed by the name
  // itself.
  const uint8_t nameLength[] = {4, 0, 0, 0};
  EXPECT_EQ(std::memcmp(bank.data() + 8, nameLength, 4), 0);
  EXPECT_EQ(std::string(bank.begin() + 12, bank.begin() + 16), "Init");
  // The byte after the name is 1, followed by the state chunk at offset 17.
  EXPECT_EQ(bank[16], 1); // initialised
  EXPECT_EQ(std::string(bank.begin() + 17, bank.begin() + 21), "RIFF");

  AEffect* target = Create();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(SetChunk(target, true, bank), 1);
  EXPECT_EQ(AllParameters(target), AllParameters(source));
  EXPECT_EQ(Text(target, kEffGetProgramName), "Init");

  // A bare state chunk handed in at the bank index is read as a program.
  source->setParameter(source, kParamOutputVolume, 1.0f);
  std::vector<uint8_t> program = GetChunk(source, false);
  // Dropping the first 8 bytes of a program chunk leaves the bare state chunk, which is accepted
  // even at the bank index.
  EXPECT_EQ(SetChunk(target, true, std::vector<uint8_t>(program.begin() + 8, program.end())), 1);
  EXPECT_FLOAT_EQ(target->getParameter(target, kParamOutputVolume), 1.0f);
}

TEST_F(Vst2EntryTest, BadChunksChangeNothing) {
  AEffect* effect = Create();
  ASSERT_NE(effect, nullptr);
  effect->setParameter(effect, kParamOutputVolume, 0.75f);
  std::vector<float> before = AllParameters(effect);
  std::vector<uint8_t> good = GetChunk(effect, false);

  // Null data is refused at both indices whatever size is claimed.
  EXPECT_EQ(Dispatch(effect, kEffSetChunk, 1, 100, nullptr), 0);
  EXPECT_EQ(Dispatch(effect, kEffSetChunk, 0, 100, nullptr), 0);
  // Zero size with valid data is refused too.
  EXPECT_EQ(Dispatch(effect, kEffSetChunk, 1, 0, good.data()), 0);
  // A null pointer for the chunk address makes get-chunk report 0 bytes.
  EXPECT_EQ(Dispatch(effect, kEffGetChunk, 1, 0, nullptr), 0);
  // A header with nothing after it is refused for a program, and so is one with only two more
  // bytes for a bank.
  EXPECT_EQ(SetChunk(effect, false, {'t', 'f', 'f', 'p'}), 0);
  EXPECT_EQ(SetChunk(effect, true, {'t', 'f', 'f', 'p', 0, 0}), 0);
  // Cut short inside the state chunk's sizes: a truncated chunk is refused.
  EXPECT_EQ(SetChunk(effect, false, std::vector<uint8_t>(good.begin(), good.begin() + 14)), 0);
  EXPECT_EQ(SetChunk(effect, false, std::vector<uint8_t>(good.begin(), good.begin() + 18)), 0);
  EXPECT_EQ(AllParameters(effect), before);

  // Random bytes never pass the header checks.
  std::mt19937 random(77);
  for (int round = 0; round < 300; ++round) {
    // Lengths from 0 to 199, with even rounds sent as bank chunks and odd rounds as program
    // chunks.
    std::vector<uint8_t> bytes(random() % 200);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    ASSERT_EQ(SetChunk(effect, round % 2 == 0, bytes), 0) << round;
    ASSERT_EQ(AllParameters(effect), before) << round;
  }
  // A valid chunk with corrupted bytes may or may not apply, but is survived.
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> bytes = good;
    for (int k = 0; k < 4; ++k)
      bytes[8 + random() % (bytes.size() - 8)] ^= static_cast<uint8_t>(1 + random() % 255);
    SetChunk(effect, round % 2 == 0, bytes);
  }
  // After all the damage, the intact chunk still restores the snapshot taken before it.
  EXPECT_EQ(SetChunk(effect, false, good), 1);
  EXPECT_EQ(AllParameters(effect), before);
}

} // namespace
