/*
 * Exercises the module chain through a fake module that records each call it receives. An empty
 * chain copies input straight to output, and GetModule moves the list's cursor to the index it
 * finds. Settings are stored on the chain and handed to every module in list order. Processing
 * runs only active modules, each one fed the previous one's output. Destroying the chain releases
 * its modules according to the list's ownership mode. The fixture creates the chain before each
 * test and destroys it afterwards, so the chain releases every module added through Add.
 */
#include "dsp/util/ModuleChain.h"
#include "dsp/util/ChannelBuffers.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace {

// Shared by all fake modules of a test: calls keeps the order of calls across modules, and
// destroyed counts destructor runs for the ownership checks.
struct CallLog {
  std::vector<std::string> calls;
  int destroyed = 0;
};

// Writes input * gain + offset to the output and logs every call it gets.
class FakeModule : public ChainModule {
public:
  FakeModule(CallLog& log, const char* name, double gain, double offset, bool active)
      : log(log), name(name), gain(gain), offset(offset), active(active) {}
  ~FakeModule() override { ++log.destroyed; }

  // Only the first channels channels are written, as set by SetChannelCount, so a module that is
  // processed before it receives settings writes nothing.
  void Process(double** inputs, double** outputs, int32_t frames) override {
    log.calls.push_back(std::string(name) + ":process");
    for (int32_t c = 0; c < channels; ++c) {
      for (int32_t i = 0; i < frames; ++i) outputs[c][i] = inputs[c][i] * gain + offset;
    }
  }
  void SetChannelCount(int32_t count) override {
    channels = count;
    log.calls.push_back(std::string(name) + ":channels=" + std::to_string(count));
  }
  void SetFrameSetting(int32_t value) override {
    log.calls.push_back(std::string(name) + ":frames=" + std::to_string(value));
  }
  void SetRateSetting(double value) override {
    // The rate is logged truncated to int, so 44100.0 reads as rate=44100.
    log.calls.push_back(std::string(name) + ":rate=" + std::to_string(static_cast<int>(value)));
  }
  bool IsActive() const override { return active; }

private:
  CallLog& log;
  const char* name;
  double gain;
  double offset;
  bool active;
  // Stays zero until SetChannelCount is called.
  int32_t channels = 0;
};

// Two channels of four frames with distinct values, and an output buffer
// filled with a sentinel so that unwritten samples show.
struct Block {
  static constexpr int32_t channels = 2;
  static constexpr int32_t frames = 4;
  static constexpr double sentinel = -999.0;

  Block() {
    input = AllocChannelBuffers(frames, channels);
    output = AllocChannelBuffers(frames, channels);
    for (int32_t c = 0; c < channels; ++c) {
      for (int32_t i = 0; i < frames; ++i) {
        // Channel c, frame i holds 1 + i + 10c; for example, channel 1 frame 2 is 13. No two
        // samples are equal, so a swapped channel or frame shows.
        input[c][i] = 1.0 + i + 10.0 * c;
        output[c][i] = sentinel;
      }
    }
  }
  ~Block() {
    FreeChannelBuffers(input, channels);
    FreeChannelBuffers(output, channels);
  }

  double** input;
  double** output;
};

class ModuleChainTest : public ::testing::Test {
protected:
  void SetUp() override { CreateModuleChain(chain); }
  void TearDown() override { DestroyModuleChain(chain); }

  // The chain releases the module in TearDown under its default deleter ownership; the returned
  // pointer is only kept for comparisons.
  FakeModule* Add(const char* name, double gain, double offset, bool active = true) {
    auto* module = new FakeModule(log, name, gain, offset, active);
    EXPECT_TRUE(AddModule(chain, module));
    return module;
  }

  CallLog log;
  ModuleChain chain;
};

TEST_F(ModuleChainTest, EmptyChainHasNoModulesAndCopiesInputToOutput) {
  EXPECT_EQ(GetModuleCount(chain), 0);
  EXPECT_EQ(GetModule(chain, 0), nullptr);
  // In an empty list the cursor index is -1.
  EXPECT_EQ(chain.modules->CursorIndex(), -1);

  // Settings are applied before processing so the channel count is known; the frame and rate
  // values are arbitrary here.
  SetChainSettings(chain, Block::channels, 64, 48000.0);
  Block block;
  ProcessModuleChain(chain, block.input, block.output, Block::frames);
  for (int32_t c = 0; c < Block::channels; ++c) {
    for (int32_t i = 0; i < Block::frames; ++i) EXPECT_EQ(block.output[c][i], block.input[c][i]);
  }
}

TEST_F(ModuleChainTest, GetModuleWalksFromTheCursorAndLeavesItThere) {
  std::vector<ChainModule*> modules;
  for (const char* name : {"a", "b", "c", "d", "e"}) modules.push_back(Add(name, 1.0, 0.0));
  EXPECT_EQ(GetModuleCount(chain), 5);
  // After five appends the cursor rests on the last module added, index 4.
  EXPECT_EQ(chain.modules->CursorIndex(), 4);

  struct Step {
    int32_t index;
    int32_t cursorAfter;
  };
  // Backwards, forwards, repeated, and out of range (cursor stays put).
  const Step steps[] = {{0, 0}, {3, 3}, {1, 1}, {4, 4}, {2, 2}, {2, 2}, {-1, 2}, {5, 2}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.index);
    ChainModule* expected = (step.index >= 0 && step.index < 5) ? modules[step.index] : nullptr;
    EXPECT_EQ(GetModule(chain, step.index), expected);
    EXPECT_EQ(chain.modules->CursorIndex(), step.cursorAfter);
  }
}

TEST_F(ModuleChainTest, AddModuleRejectsNullAndAChainWithoutList) {
  EXPECT_FALSE(AddModule(chain, nullptr));
  EXPECT_EQ(GetModuleCount(chain), 0);

  // A default-constructed chain has no list, so adding fails, while the count and lookup still
  // answer 0 and null.
  ModuleChain uncreated;
  // Lives on the stack because the uncreated chain never takes it over.
  FakeModule module(log, "x", 1.0, 0.0, true);
  EXPECT_FALSE(AddModule(uncreated, &module));
  EXPECT_EQ(GetModuleCount(uncreated), 0);
  EXPECT_EQ(GetModule(uncreated, 0), nullptr);
}

TEST_F(ModuleChainTest, SettingsAreStoredAndHandedToEveryModuleInListOrder) {
  Add("a", 1.0, 0.0);
  Add("b", 1.0, 0.0, false); // inactive modules get the settings too
  SetChainSettings(chain, 3, 256, 44100.0);

  EXPECT_EQ(chain.channelCount, 3);
  EXPECT_EQ(chain.frameSetting, 256);
  EXPECT_EQ(chain.rateSetting, 44100.0);
  // Each module receives channels, frames and rate in that order before the next module is
  // visited.
  const std::vector<std::string> expected = {"a:channels=3", "a:frames=256", "a:rate=44100",
                                             "b:channels=3", "b:frames=256", "b:rate=44100"};
  EXPECT_EQ(log.calls, expected);
}

TEST_F(ModuleChainTest, ActiveModulesRunInOrderEachOnThePreviousOutput) {
  Add("double", 2.0, 0.0);
  Add("skipped", 1.0, 100.0, false);
  Add("plusOne", 1.0, 1.0);
  // Only the channel count matters to FakeModule::Process, so frames and rate are zero.
  SetChainSettings(chain, Block::channels, 0, 0.0);
  // Drops the settings calls so the log holds only the process calls.
  log.calls.clear();

  Block block;
  ProcessModuleChain(chain, block.input, block.output, Block::frames);
  for (int32_t c = 0; c < Block::channels; ++c) {
    for (int32_t i = 0; i < Block::frames; ++i) {
      const double x = 1.0 + i + 10.0 * c;
      EXPECT_EQ(block.input[c][i], x); // the input is never written
      // double gives 2x, skipped (which would add 100) is passed over, and plusOne adds 1: for x =
      // 1 the output is 3.
      EXPECT_EQ(block.output[c][i], 2.0 * x + 1.0);
    }
  }
  EXPECT_EQ(log.calls, (std::vector<std::string>{"double:process", "plusOne:process"}));
}

// With one module present but inactive, nothing runs and nothing is copied, so the output keeps
// its sentinel, unlike the empty chain.
TEST_F(ModuleChainTest, ModulesPresentButNoneActiveLeaveTheOutputUnwritten) {
  Add("a", 2.0, 0.0, false);
  SetChainSettings(chain, Block::channels, 0, 0.0);

  Block block;
  ProcessModuleChain(chain, block.input, block.output, Block::frames);
  for (int32_t c = 0; c < Block::channels; ++c) {
    for (int32_t i = 0; i < Block::frames; ++i) EXPECT_EQ(block.output[c][i], Block::sentinel);
  }
}

// Global so that CountingDeleter, a plain function pointer with no captures, can count its calls;
// each case resets it.
int deleterCalls = 0;
void CountingDeleter(ChainModule* module) {
  ++deleterCalls;
  delete module;
}

// The chain is created by hand here, not through the fixture, so each case can change the
// ownership mode before modules are added.
TEST(ModuleChainOwnership, DestroyReleasesModulesByTheListsOwnershipMode) {
  struct Case {
    const char* label;
    ModuleOwnership mode;
    ModuleDeleter deleter;
    int destructorsRun;
    int deleterCallsMade;
  };
  const Case cases[] = {
      {"default deleter", ModuleOwnership::Deleter, DeleteChainModule, 3, 0},
      {"own deleter", ModuleOwnership::Deleter, CountingDeleter, 3, 3},
      // Memory freed without the destructor; the leak check shows it is freed.
      {"plain memory", ModuleOwnership::PlainMemory, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CallLog log;
    deleterCalls = 0;
    ModuleChain chain;
    CreateModuleChain(chain);
    // A new list starts in Deleter mode; SetOwnership switches the mode and deleter before any
    // module goes in.
    EXPECT_EQ(chain.modules->Ownership(), ModuleOwnership::Deleter);
    chain.modules->SetOwnership(c.mode, c.deleter);
    for (int i = 0; i < 3; ++i) {
      // Raw operator new memory plus placement new lets each module be released either by delete
      // or by freeing only its memory, as PlainMemory mode does.
      void* memory = ::operator new(sizeof(FakeModule));
      AddModule(chain, new (memory) FakeModule(log, "m", 1.0, 0.0, true));
    }
    DestroyModuleChain(chain);
    // Destroying the chain also clears its list pointer.
    EXPECT_EQ(chain.modules, nullptr);
    EXPECT_EQ(log.destroyed, c.destructorsRun);
    // DeleteChainModule leaves deleterCalls alone, so only the counting case sees 3.
    EXPECT_EQ(deleterCalls, c.deleterCallsMade);
  }
}

} // namespace
