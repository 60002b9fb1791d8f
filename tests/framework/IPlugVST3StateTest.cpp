// The VST 3 layer's state: the plug-in's chunk followed by the bypass word,
// read back from streams of every kind a host may hand over.

#include "Vst3TestPlug.h"

#include "framework/ChunkWithBypass.h"
#include "support/LongStateStream.h"
#include "support/Vst3HostFakes.h"

#include <gtest/gtest.h>

#include <random>

using namespace vst3;

namespace {

std::vector<uint8_t> SavedState(Vst3TestPlug& plug) {
  fakes::MemoryStream stream;
  EXPECT_EQ(plug.getComponentState(&stream), kResultOk);
  return stream.data;
}

TEST(IPlugVST3State, SavedStateIsTheChunkFollowedByTheBypassWord) {
  for (bool bypassed : {false, true}) {
    auto plug = MakeTestPlug();
    plug->SetBypassed(bypassed);
    ByteBlock chunk;
    ASSERT_TRUE(plug->SerializeStateChunk(chunk));
    const std::vector<uint8_t> bytes = SavedState(*plug);
    ASSERT_EQ(bytes.size(), static_cast<size_t>(chunk.Size()) + 4);
    EXPECT_TRUE(std::equal(chunk.GetData(), chunk.GetData() + chunk.Size(), bytes.begin()));
    const uint8_t word[4] = {static_cast<uint8_t>(bypassed ? 1 : 0), 0, 0, 0};
    EXPECT_TRUE(std::equal(word, word + 4, bytes.end() - 4)) << "little-endian int32";
  }
}

TEST(IPlugVST3State, RestoreBringsBackParametersAndBypass) {
  auto source = MakeTestPlug();
  source->GetParam(Vst3TestPlug::kGain)->SetPlainValue(0.37);
  source->GetParam(Vst3TestPlug::kMode)->SetPlainValue(2);
  source->SetBypassed(true);
  fakes::MemoryStream stream(SavedState(*source));

  auto target = MakeTestPlug();
  ASSERT_EQ(target->setComponentState(&stream), kResultOk);
  EXPECT_EQ(target->GetParam(Vst3TestPlug::kGain)->Value(), 0.37);
  EXPECT_EQ(target->GetParam(Vst3TestPlug::kMode)->Value(), 2.0);
  EXPECT_TRUE(target->GetBypassed());
  EXPECT_EQ(target->getParamNormalized(target->BypassParamId()), 1.0);
  // The host reads in pieces of 128 bytes until a read yields nothing.
  const int size = static_cast<int>(stream.data.size());
  EXPECT_EQ(stream.reads, (size + 127) / 128 + 1);
  // The plug-in's reader ran its "Preset" pass.
  ASSERT_FALSE(target->changes.empty());
  EXPECT_EQ(target->changes.back().source, kPresetRecall);

  // A stream that hands out a few bytes per read gives the same result.
  auto trickle = MakeTestPlug();
  fakes::MemoryStream slow(SavedState(*source));
  slow.readLimit = 3;
  ASSERT_EQ(trickle->setComponentState(&slow), kResultOk);
  EXPECT_EQ(trickle->GetParam(Vst3TestPlug::kGain)->Value(), 0.37);
  EXPECT_TRUE(trickle->GetBypassed());
}

TEST(IPlugVST3State, BadStreamsFailWithoutHarm) {
  auto reference = MakeTestPlug();
  reference->GetParam(Vst3TestPlug::kGain)->SetPlainValue(1.25);
  const std::vector<uint8_t> good = SavedState(*reference);

  std::mt19937 random(1234);
  std::vector<uint8_t> noise(777);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
  noise[0] = 'X'; // not the test chunk's tag
  std::vector<uint8_t> trailing = good;
  trailing.insert(trailing.end(), 1000, uint8_t(0x5A));

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // Each is refused before anything changes. Read as a bypass word, the random
  // bytes would switch the bypass on.
  const Case cases[] = {
      {"empty stream", {}},
      {"bypass word cut short", {good.begin(), good.end() - 2}},
      {"chunk cut short", {good.begin(), good.begin() + 20}},
      {"two bytes", {'T', 'E'}},
      {"random bytes", noise},
      {"bytes after the bypass word", trailing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto plug = MakeTestPlug();
    fakes::MemoryStream stream(c.bytes);
    EXPECT_EQ(plug->setComponentState(&stream), kResultFalse);
    EXPECT_EQ(plug->GetParam(Vst3TestPlug::kGain)->Value(), 1.0);
    EXPECT_FALSE(plug->GetBypassed());
    EXPECT_TRUE(plug->changes.empty()) << "no handler call";
  }

  auto plug = MakeTestPlug();
  EXPECT_EQ(plug->setComponentState(nullptr), kInvalidArgument);
  EXPECT_EQ(plug->getComponentState(nullptr), kInvalidArgument);

  fakes::MemoryStream failing;
  failing.failWrites = true;
  EXPECT_EQ(plug->getComponentState(&failing), kResultFalse);

  plug->failSerialize = true;
  fakes::MemoryStream untouched;
  EXPECT_EQ(plug->getComponentState(&untouched), kResultFalse);
  EXPECT_TRUE(untouched.data.empty()) << "nothing is written when the chunk fails";
}

// A stream far longer than any state (16 MB, a good state then junk) is
// refused after no more than the state limit and one piece were read.
TEST(IPlugVST3State, AStreamLongerThanAnyStateIsRefusedAfterTheLimit) {
  auto reference = MakeTestPlug();
  LongStateStream source(SavedState(*reference));
  struct Stream : fakes::MemoryStream {
    explicit Stream(LongStateStream& s) : source(s) {}
    tresult read(void* buffer, int32_t numBytes, int32_t* numBytesRead) override {
      const int64_t got = source.Read(buffer, static_cast<uint64_t>(std::max(numBytes, 0)));
      if (numBytesRead) *numBytesRead = got > 0 ? static_cast<int32_t>(got) : 0;
      return got < 0 ? kInternalError : kResultOk;
    }
    LongStateStream& source;
  } stream(source);
  auto plug = MakeTestPlug();
  EXPECT_EQ(plug->setComponentState(&stream), kResultFalse);
  EXPECT_LE(source.BytesTaken(), uint64_t(kMaxStateBytes) + 128);
  EXPECT_TRUE(plug->changes.empty());
}

TEST(IPlugVST3State, ReadErrorsEndTheReadExceptUnderWavelab) {
  auto source = MakeTestPlug();
  source->GetParam(Vst3TestPlug::kGain)->SetPlainValue(0.5);
  const std::vector<uint8_t> good = SavedState(*source);
  struct Case {
    const char16_t* host;
    tresult expected;
    double expectedGain;
  };
  const Case cases[] = {
      {u"Ardour", kResultFalse, 1.0},
      {u"WaveLab Pro 11", kResultOk, 0.5},
      {u"WaveLab Elements 11", kResultOk, 0.5},
  };
  for (const Case& c : cases) {
    auto plug = MakeTestPlug();
    fakes::HostContext host(c.host);
    plug->initialize(static_cast<IHostApplication*>(&host));
    fakes::MemoryStream stream(good);
    stream.failReads = true; // every read delivers its bytes and reports an error
    EXPECT_EQ(plug->setComponentState(&stream), c.expected);
    EXPECT_EQ(plug->GetParam(Vst3TestPlug::kGain)->Value(), c.expectedGain);
  }
}

TEST(IPlugVST3State, ControllerStateIsSeparateAndEmpty) {
  auto plug = MakeTestPlug();
  fakes::MemoryStream controller;
  EXPECT_EQ(plug->getControllerState(&controller), kResultOk);
  EXPECT_TRUE(controller.data.empty());
  EXPECT_EQ(plug->setControllerState(&controller), kResultOk);
  EXPECT_EQ(plug->getControllerState(nullptr), kInvalidArgument);
  EXPECT_EQ(plug->setControllerState(nullptr), kInvalidArgument);

  // The component's bytes handed to the controller change nothing a second time.
  plug->GetParam(Vst3TestPlug::kGain)->SetPlainValue(0.75);
  fakes::MemoryStream component(SavedState(*plug));
  plug->GetParam(Vst3TestPlug::kGain)->SetPlainValue(1.0);
  EXPECT_EQ(plug->setComponentStateOnController(&component), kResultOk);
  EXPECT_EQ(plug->GetParam(Vst3TestPlug::kGain)->Value(), 1.0);
}

} // namespace
