// The VST 3 layer's process call: host buffers of both sample sizes, connected
// channels, parameter queues, host bypass, malformed blocks, and the edits and
// latency changes the plug-in reports from inside the call.

#include "Vst3TestPlug.h"

#include "support/GuardedPages.h"
#include "support/Vst3HostFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vst3;

namespace {

constexpr int kFrames = 64;

template <typename Sample> class IPlugVST3Process : public ::testing::Test {
protected:
  void SetUp() override {
    ProcessSetup setup{kRealtime, std::is_same_v<Sample, float> ? kSample32 : kSample64, kFrames,
                       48000.0};
    ASSERT_EQ(plug->setupProcessing(setup), kResultOk);
    plug->setActive(1);
    plug->setProcessing(1);
  }

  // A block with stereo buses everywhere and a ramp on every input channel.
  static void FillInputs(fakes::AudioBlock<Sample>& block) {
    for (size_t b = 0; b < block.inputs.size(); ++b)
      for (int c = 0; c < block.inputs[b].numChannels; ++c)
        for (int i = 0; i < block.frames; ++i)
          block.In(static_cast<int>(b), c)[i] = Sample(0.001 * (i + 1) * (c + 1) * (b + 1));
  }

  Vst3TestPlugPtr plug = MakeTestPlug();
};

using SampleTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(IPlugVST3Process, SampleTypes);

TYPED_TEST(IPlugVST3Process, OutputsFollowTheGainParameterAtBothSampleSizes) {
  fakes::AudioBlock<TypeParam> block({2, 2}, {2, 2, 2, 2, 2}, kFrames);
  this->FillInputs(block);
  fakes::ParamChanges changes;
  changes.Add(Vst3TestPlug::kGain, 0, 0.25); // gain 0.5
  vst3::ProcessData data = block.Data(&changes);
  ASSERT_EQ(this->plug->process(data), kResultOk);

  EXPECT_EQ(this->plug->blocks, 1);
  EXPECT_EQ(this->plug->lastInConnected, 2) << "the side chain is inactive by default";
  EXPECT_EQ(this->plug->lastOutConnected, 2) << "only the main output is active by default";
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < kFrames; ++i)
      ASSERT_NEAR(block.Out(0, c)[i], 0.5 * block.In(0, c)[i], 1e-6) << c << " " << i;
  // An inactive output bus the host handed buffers for is written silent.
  for (int i = 0; i < kFrames; ++i) ASSERT_EQ(block.Out(4, 1)[i], TypeParam(0));
}

TYPED_TEST(IPlugVST3Process, ConnectedChannelsFollowBusActivationAndHostWidths) {
  struct Case {
    const char* what;
    std::vector<int> inWidths;
    std::vector<int> outWidths;
    bool sideChainActive;
    int activeOutputBuses;
    int expectedIn;
    int expectedOut;
  };
  const Case cases[] = {
      {"main buses only", {2, 2}, {2, 2, 2, 2, 2}, false, 1, 2, 2},
      {"side chain active", {2, 2}, {2, 2, 2, 2, 2}, true, 1, 4, 2},
      {"all output pairs", {2, 2}, {2, 2, 2, 2, 2}, true, 5, 4, 10},
      {"host gives a mono side chain", {2, 1}, {2}, true, 1, 3, 2},
      {"host gives no side-chain bus", {2}, {2}, true, 1, 2, 2},
      {"host gives no inputs at all", {}, {2}, true, 1, 0, 2},
      {"host gives no outputs at all", {2, 2}, {}, false, 1, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    this->plug->activateBus(kAudio, kInput, 1, c.sideChainActive);
    for (int b = 0; b < 5; ++b)
      this->plug->activateBus(kAudio, kOutput, b, b < c.activeOutputBuses);
    fakes::AudioBlock<TypeParam> block(c.inWidths, c.outWidths, kFrames);
    this->FillInputs(block);
    vst3::ProcessData data = block.Data();
    ASSERT_EQ(this->plug->process(data), kResultOk);
    EXPECT_EQ(this->plug->lastInConnected, c.expectedIn);
    EXPECT_EQ(this->plug->lastOutConnected, c.expectedOut);
  }
}

TYPED_TEST(IPlugVST3Process, SideChainChannelsFollowTheMainChannels) {
  this->plug->activateBus(kAudio, kInput, 1, 1);
  this->plug->activateBus(kAudio, kOutput, 1, 1);
  fakes::AudioBlock<TypeParam> block({2, 2}, {2, 2}, kFrames);
  this->FillInputs(block);
  vst3::ProcessData data = block.Data();
  ASSERT_EQ(this->plug->process(data), kResultOk);
  // The test plug-in writes output c from input c: outputs 2 and 3 show the side chain.
  for (int i = 0; i < kFrames; ++i) {
    ASSERT_EQ(block.Out(1, 0)[i], block.In(1, 0)[i]);
    ASSERT_EQ(block.Out(1, 1)[i], block.In(1, 1)[i]);
  }
}

TYPED_TEST(IPlugVST3Process, QueuedPointsReachTheHandlerWithTheirOffsetsBeforeTheBlock) {
  fakes::ParamChanges changes;
  changes.Add(Vst3TestPlug::kGain, 0, 0.25);
  changes.Add(Vst3TestPlug::kGain, 32, 0.75);
  changes.Add(Vst3TestPlug::kMode, 10, 1.0);
  changes.Add(999, 5, 0.5);        // no such parameter
  changes.Add(0xFFFFFFFF, 5, 0.5); // the "no parameter" identifier
  changes.Add(Vst3TestPlug::kFreq, 3, std::numeric_limits<double>::quiet_NaN());
  changes.Add(Vst3TestPlug::kFreq, 4, 7.0); // out of range: clamped to 1
  fakes::AudioBlock<TypeParam> block({2}, {2}, kFrames);
  this->FillInputs(block);
  vst3::ProcessData data = block.Data(&changes);
  ASSERT_EQ(this->plug->process(data), kResultOk);

  const auto& seen = this->plug->changes;
  ASSERT_EQ(seen.size(), 4u);
  struct Expected {
    int index;
    int offset;
    double value;
  };
  const Expected expected[] = {{Vst3TestPlug::kGain, 0, 0.5},
                               {Vst3TestPlug::kGain, 32, 1.5},
                               {Vst3TestPlug::kMode, 10, 2.0},
                               {Vst3TestPlug::kFreq, 4, 22000.0}};
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].index, expected[i].index) << i;
    EXPECT_EQ(seen[i].source, kHost) << i;
    EXPECT_EQ(seen[i].offset, expected[i].offset) << i;
    EXPECT_NEAR(seen[i].value, expected[i].value, 1e-9) << i;
  }
  // The whole block ran with the last value: the changes came first.
  for (int i = 0; i < kFrames; ++i) ASSERT_NEAR(block.Out(0, 0)[i], 1.5 * block.In(0, 0)[i], 1e-6);
}

TYPED_TEST(IPlugVST3Process, HostBypassCopiesInputsWithoutCallingThePlugin) {
  const ParamID bypass = this->plug->BypassParamId();
  ASSERT_EQ(bypass, static_cast<ParamID>(Vst3TestPlug::kNumTestParams));
  fakes::ParamChanges on;
  on.Add(bypass, 0, 0.0);
  on.Add(bypass, 20, 1.0); // the last point decides
  on.Add(Vst3TestPlug::kGain, 0, 0.0);
  fakes::AudioBlock<TypeParam> block({2}, {2}, kFrames);
  this->FillInputs(block);
  vst3::ProcessData data = block.Data(&on);
  ASSERT_EQ(this->plug->process(data), kResultOk);
  EXPECT_TRUE(this->plug->GetBypassed());
  EXPECT_EQ(this->plug->blocks, 0);
  for (int i = 0; i < kFrames; ++i) ASSERT_EQ(block.Out(0, 1)[i], block.In(0, 1)[i]);
  EXPECT_EQ(this->plug->getParamNormalized(bypass), 1.0);

  fakes::ParamChanges off;
  off.Add(bypass, 0, 0.2);
  vst3::ProcessData again = block.Data(&off);
  ASSERT_EQ(this->plug->process(again), kResultOk);
  EXPECT_FALSE(this->plug->GetBypassed());
  EXPECT_EQ(this->plug->blocks, 1);
}

TYPED_TEST(IPlugVST3Process, MalformedBlocksDoNotReachThePluginOrCrash) {
  fakes::ParamChanges changes;
  changes.Add(Vst3TestPlug::kGain, 0, 1.0);

  // Zero and negative frame counts: parameters still apply, no block runs.
  for (int frames : {0, -5}) {
    fakes::AudioBlock<TypeParam> block({2}, {2}, 1);
    vst3::ProcessData data = block.Data(&changes);
    data.numSamples = frames;
    EXPECT_EQ(this->plug->process(data), kResultOk);
  }
  EXPECT_EQ(this->plug->blocks, 0);
  EXPECT_EQ(this->plug->changes.size(), 2u);
  EXPECT_EQ(this->plug->GetParam(Vst3TestPlug::kGain)->Value(), 2.0);

  // An unknown sample size is refused after the parameters were applied.
  {
    fakes::AudioBlock<TypeParam> block({2}, {2}, kFrames);
    vst3::ProcessData data = block.Data(&changes);
    data.symbolicSampleSize = 9;
    EXPECT_EQ(this->plug->process(data), kInvalidArgument);
    EXPECT_EQ(this->plug->blocks, 0);
  }

  // Bus arrays missing, bus counts beyond the arrays' ends claimed as zero,
  // null channel arrays and null channels.
  {
    fakes::AudioBlock<TypeParam> block({2, 2}, {2}, kFrames);
    this->FillInputs(block);
    vst3::ProcessData data = block.Data();
    data.inputs = nullptr;
    data.outputs = nullptr;
    EXPECT_EQ(this->plug->process(data), kResultOk);

    vst3::ProcessData noChannels = block.Data();
    block.inputs[0].channelBuffers32 = nullptr; // the union: both sizes
    block.outputs[0].numChannels = -3;
    EXPECT_EQ(this->plug->process(noChannels), kResultOk);
  }
  {
    fakes::AudioBlock<TypeParam> block({2}, {2}, kFrames);
    this->FillInputs(block);
    TypeParam* keep = block.Out(0, 1);
    std::fill(keep, keep + kFrames, TypeParam(7));
    if constexpr (std::is_same_v<TypeParam, float>) {
      block.inputs[0].channelBuffers32[1] = nullptr;
      block.outputs[0].channelBuffers32[0] = nullptr;
    } else {
      block.inputs[0].channelBuffers64[1] = nullptr;
      block.outputs[0].channelBuffers64[0] = nullptr;
    }
    vst3::ProcessData data = block.Data();
    EXPECT_EQ(this->plug->process(data), kResultOk);
    // Output 1 is written from input 1, which reads as silence.
    for (int i = 0; i < kFrames; ++i) ASSERT_EQ(keep[i], TypeParam(0));
  }
  // A host bus wider than the plug-in's: the extra channels are cleared.
  {
    fakes::AudioBlock<TypeParam> block({2}, {3}, kFrames);
    std::fill(block.Out(0, 2), block.Out(0, 2) + kFrames, TypeParam(5));
    vst3::ProcessData data = block.Data();
    EXPECT_EQ(this->plug->process(data), kResultOk);
    for (int i = 0; i < kFrames; ++i) ASSERT_EQ(block.Out(0, 2)[i], TypeParam(0));
  }
}

TYPED_TEST(IPlugVST3Process, BlocksLongerThanTheSetUpAreProcessedWhole) {
  constexpr int kLong = 3000; // beyond the set-up's 64 frames and the layer's scratch
  fakes::AudioBlock<TypeParam> block({2}, {2}, kLong);
  this->FillInputs(block);
  vst3::ProcessData data = block.Data();
  ASSERT_EQ(this->plug->process(data), kResultOk);
  EXPECT_EQ(this->plug->framesSeen, kLong);
  for (int i = 0; i < kLong; ++i) ASSERT_EQ(block.Out(0, 0)[i], block.In(0, 0)[i]) << i;
}

// The longest block a host can pass, INT32_MAX frames, far beyond the set-up:
// it runs whole in pieces no longer than the prepared buffers. The host gives
// no buffers (nothing to read or write), so the test costs only the pieces.
TEST(IPlugVST3LongBlock, TheLongestBlockAHostCanPassRunsWholeInPreparedPieces) {
  Vst3TestPlugPtr plug = MakeTestPlug("1-1");
  ProcessSetup setup{kRealtime, kSample32, 4096, 48000.0};
  ASSERT_EQ(plug->setupProcessing(setup), kResultOk);
  plug->setActive(1);
  plug->setProcessing(1);
  vst3::ProcessData data{};
  data.symbolicSampleSize = kSample32;
  data.numSamples = INT32_MAX;
  ASSERT_EQ(plug->process(data), kResultOk);
  EXPECT_EQ(plug->framesSeen, INT32_MAX);
  EXPECT_LE(plug->longestPiece, 4096);
}

TYPED_TEST(IPlugVST3Process, EditsFromInsideTheProcessCallAreDeferred) {
  fakes::ComponentHandler handler;
  ASSERT_EQ(this->plug->setComponentHandler(&handler), kResultOk);
  // The plug-in corrects "Mode" and reports a latency when the host moves "Freq".
  this->plug->onChange = [this](int index, ParamSource source) {
    if (index == Vst3TestPlug::kFreq && source == kHost) {
      this->plug->SetParameterFromEditor(Vst3TestPlug::kMode, 1.0, false);
      this->plug->SetLatency(16);
    }
  };

  // With output queues the edit goes back with the block.
  fakes::ParamChanges in;
  in.Add(Vst3TestPlug::kFreq, 0, 0.5);
  fakes::ParamChanges out;
  fakes::AudioBlock<TypeParam> block({2}, {2}, kFrames);
  vst3::ProcessData data = block.Data(&in, &out);
  ASSERT_EQ(this->plug->process(data), kResultOk);
  EXPECT_TRUE(handler.calls.empty());
  EXPECT_TRUE(handler.restarts.empty());
  ASSERT_EQ(out.queues.size(), 1u);
  EXPECT_EQ(out.queues[0].id, static_cast<ParamID>(Vst3TestPlug::kMode));
  ASSERT_EQ(out.queues[0].points.size(), 1u);
  EXPECT_EQ(out.queues[0].points[0].second, 1.0);

  // Without them it waits for the idle tick, which also reports the latency.
  vst3::ProcessData noOut = block.Data(&in, nullptr);
  ASSERT_EQ(this->plug->process(noOut), kResultOk);
  EXPECT_TRUE(handler.calls.empty());
  this->plug->onTimer();
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"begin 1", "perform 1", "end 1"}));
  EXPECT_EQ(handler.restarts, (std::vector<int32_t>{kLatencyChanged}));
  EXPECT_EQ(this->plug->getLatencySamples(), 16u);
  this->plug->onTimer();
  EXPECT_EQ(handler.calls.size(), 3u) << "each edit is sent once";

  // Outside the process call edits and latency go to the handler at once.
  handler.calls.clear();
  this->plug->SetParameterFromEditor(Vst3TestPlug::kGain, 0.5, true);
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"begin 0", "perform 0", "end 0"}));
  EXPECT_EQ(handler.performed.back().second, 0.5);
  this->plug->SetLatency(0);
  EXPECT_EQ(handler.restarts.size(), 2u);

  this->plug->terminate();
  EXPECT_EQ(handler.counter.Refs(), 1u) << "terminate releases the handler";
}

// Every output channel that is all zeros in the block is flagged silent, on
// active and inactive buses; a channel with one sounding sample is not.
TYPED_TEST(IPlugVST3Process, OutputChannelsOfZerosAreFlaggedSilent) {
  fakes::AudioBlock<TypeParam> block({2, 2}, {2, 2, 2, 2, 2}, kFrames);
  this->plug->activateBus(kAudio, kOutput, 1, 1);
  this->FillInputs(block);
  std::fill_n(block.In(0, 1), kFrames - 1, TypeParam(0)); // only its last sample sounds
  for (auto& bus : block.outputs) bus.silenceFlags = ~uint64_t{0};
  vst3::ProcessData data = block.Data();
  ASSERT_EQ(this->plug->process(data), kResultOk);
  // Buses 0 and 1 repeat the two inputs, one of them silent but for its last
  // sample; buses 2 to 4 are inactive and written silent.
  const uint64_t expected[5] = {0, 0, 3, 3, 3};
  for (size_t b = 0; b < 5; ++b) EXPECT_EQ(block.outputs[b].silenceFlags, expected[b]) << b;

  // Remains below 2^-24 (about -144 dBFS) are silence, written as zeros.
  std::fill_n(block.In(0, 0), kFrames, TypeParam(-5.9e-8));
  std::fill_n(block.In(0, 1), kFrames, TypeParam(0));
  block.In(0, 1)[5] = TypeParam(6e-8);
  data = block.Data();
  ASSERT_EQ(this->plug->process(data), kResultOk);
  EXPECT_EQ(block.outputs[0].silenceFlags, 1u);
  EXPECT_EQ(block.Out(0, 0)[7], TypeParam(0)) << "written as zeros";
  EXPECT_EQ(block.Out(0, 1)[5], TypeParam(6e-8));

  fakes::ParamChanges changes;
  changes.Add(Vst3TestPlug::kGain, 0, 0.0);
  this->FillInputs(block);
  data = block.Data(&changes);
  ASSERT_EQ(this->plug->process(data), kResultOk);
  for (size_t b = 0; b < 5; ++b) EXPECT_EQ(block.outputs[b].silenceFlags, 3u) << b;
}

// The plug-in asks for no process-context field, and reads none: a context
// that cannot be read does not disturb a block.
TYPED_TEST(IPlugVST3Process, ReadsNoProcessContextField) {
  EXPECT_EQ(this->plug->getProcessContextRequirements(), 0u);
  const GuardedPages unreadable(0);
  ASSERT_NE(unreadable.Guard(), nullptr);
  fakes::AudioBlock<TypeParam> block({2}, {2}, kFrames);
  this->FillInputs(block);
  vst3::ProcessData data = block.Data();
  data.processContext = reinterpret_cast<vst3::ProcessContext*>(unreadable.Guard());
  EXPECT_EQ(this->plug->process(data), kResultOk);
}

} // namespace
