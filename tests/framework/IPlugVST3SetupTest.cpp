// The VST 3 layer as a host sets it up: interfaces, initialisation, buses,
// arrangements, sample sizes and the processing set-up.

#include "Vst3TestPlug.h"

#include "core/HostIdentification.h"
#include "framework/vst3/Vst3Strings.h"
#include "support/Vst3HostFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace vst3;

namespace {

// Each case pairs an interface identifier with the pointer expected back: the plug-in cast to that
// interface. The base identifiers FUnknown and IPluginBase both resolve to the IComponent
// sub-object. The `destroyed` counter handed to the constructor lets the test see the moment the
// last reference goes.
TEST(IPlugVST3Setup, AnswersEveryImplementedInterfaceWithItsOwnSubObject) {
  int destroyed = 0;
  Vst3TestPlug* plug = new Vst3TestPlug(kChannelIOText, &destroyed);
  struct Case {
    // A reference to the static identifier, so the table copies no identifier bytes.
    const Tuid& iid;
    void* expected;
  };
  const Case cases[] = {
      {vst3::FUnknown::iid, static_cast<IComponent*>(plug)},
      {vst3::IPluginBase::iid, static_cast<IComponent*>(plug)},
      {IComponent::iid, static_cast<IComponent*>(plug)},
      {IAudioProcessor::iid, static_cast<IAudioProcessor*>(plug)},
      {IEditController::iid, static_cast<IEditController*>(plug)},
      {IConnectionPoint::iid, static_cast<IConnectionPoint*>(plug)},
      {IProcessContextRequirements::iid, static_cast<IProcessContextRequirements*>(plug)},
      {Linux::ITimerHandler::iid, static_cast<Linux::ITimerHandler*>(plug)},
  };
  for (const Case& c : cases) {
    void* obj = nullptr;
    EXPECT_EQ(plug->queryInterface(c.iid.bytes, &obj), kResultOk);
    EXPECT_EQ(obj, c.expected);
  }
  // The out-pointer starts as a non-null sentinel, so the check below proves that a failed query
  // writes null rather than leaving the old value in place.
  void* obj = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(plug->queryInterface(IHostApplication::iid.bytes, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  // A null out-pointer is refused with kInvalidArgument before any interface is looked up, so it
  // adds no reference to release below.
  EXPECT_EQ(plug->queryInterface(IComponent::iid.bytes, nullptr), kInvalidArgument);

  // Each successful query added a reference; the creation reference is the last.
  for (size_t i = 0; i < std::size(cases); ++i) static_cast<IEditController*>(plug)->release();
  EXPECT_EQ(destroyed, 0);
  // The final release goes through a different interface than the eight before it, which shows
  // that all sub-objects share one count. With eight successful queries plus the creation
  // reference, this ninth release returns 0 and destroys the object.
  EXPECT_EQ(static_cast<IAudioProcessor*>(plug)->release(), 0u);
  EXPECT_EQ(destroyed, 1);
}

TEST(IPlugVST3Setup, InitializeRegistersTheHostNameAndResetsEveryParameter) {
  struct Case {
    const char* what;
    std::u16string name;
    bool withContext;
    std::string expectedName;
    int expectedHost;
  };
  const std::u16string longName(200, u'x');
  const Case cases[] = {
      {"plain name", u"Ardour", true, "Ardour", LookUpHostId("Ardour")},
      {"low byte of each unit", u"Wave\u014Cab", true, "WaveLab", kHostWavelab},
      {"cut to 127 characters", longName, true, std::string(127, 'x'), 0},
      {"no host context", u"", false, "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto plug = MakeTestPlug();
    fakes::HostContext host(c.name);
    ASSERT_EQ(plug->initialize(c.withContext ? static_cast<IHostApplication*>(&host) : nullptr),
              kResultOk);
    EXPECT_EQ(plug->GetHostName(), c.expectedName);
    EXPECT_EQ(plug->GetHost(), c.expectedHost);

    ASSERT_EQ(plug->changes.size(), static_cast<size_t>(Vst3TestPlug::kNumTestParams));
    for (int i = 0; i < Vst3TestPlug::kNumTestParams; ++i) {
      EXPECT_EQ(plug->changes[static_cast<size_t>(i)].index, i);
      EXPECT_EQ(plug->changes[static_cast<size_t>(i)].source, kReset);
      EXPECT_EQ(plug->changes[static_cast<size_t>(i)].offset, -1);
    }
    // One reference left means initialize released every reference it took on the host
    // application.
    EXPECT_EQ(host.counter.Refs(), 1u) << "the host application is not kept";
    // The refusal comes from the plug-in already being initialised, not from the null context.
    EXPECT_EQ(plug->initialize(nullptr), kResultFalse) << "a second initialize is refused";
    EXPECT_EQ(plug->terminate(), kResultOk);
  }
}

// initialize registers the plug-in's own ITimerHandler with the host's run loop at a 20 ms period.
// terminate unregisters it and gives back the host references.
TEST(IPlugVST3Setup, IdleTimerRunsOnTheHostRunLoopWhileInitialized) {
  auto plug = MakeTestPlug();
  fakes::HostContext host(u"Ardour", /*offersRunLoop=*/true);
  ASSERT_EQ(plug->initialize(static_cast<IHostApplication*>(&host)), kResultOk);
  ASSERT_EQ(host.timer, static_cast<Linux::ITimerHandler*>(plug.get()));
  EXPECT_EQ(host.timerMs, 20u);
  EXPECT_TRUE(plug->TimerRegistered());

  // The fake host does not pump the timer itself, so ticks are driven by hand; each one increments
  // idleTicks.
  host.timer->onTimer();
  host.timer->onTimer();
  EXPECT_EQ(plug->idleTicks, 2);

  plug->terminate();
  EXPECT_EQ(host.timer, nullptr);
  EXPECT_FALSE(plug->TimerRegistered());
  EXPECT_EQ(host.counter.Refs(), 1u);

  // Without a run loop nothing pumps the timer.
  auto quiet = MakeTestPlug();
  // This host offers no run loop, so initialize succeeds but registers no timer.
  fakes::HostContext plainHost(u"Ardour");
  quiet->initialize(static_cast<IHostApplication*>(&plainHost));
  EXPECT_FALSE(quiet->TimerRegistered());
}

// The default channel I/O text yields two stereo inputs (Main and an Aux side chain) and five
// stereo outputs. Only the main buses are default-active, and there are no event buses.
TEST(IPlugVST3Setup, BusesFollowTheChannelIOText) {
  auto plug = MakeTestPlug();
  EXPECT_EQ(plug->getBusCount(kAudio, kInput), 2);
  EXPECT_EQ(plug->getBusCount(kAudio, kOutput), 5);
  EXPECT_EQ(plug->getBusCount(kEvent, kInput), 0);
  EXPECT_EQ(plug->getBusCount(kEvent, kOutput), 0);

  struct Case {
    BusDirection dir;
    int index;
    const char* name;
    BusType type;
    uint32_t flags;
  };
  const Case cases[] = {
      {kInput, 0, "Main", kMain, BusInfo::kDefaultActive},
      {kInput, 1, "Aux", kAux, 0},
      {kOutput, 0, "Output 0", kMain, BusInfo::kDefaultActive},
      {kOutput, 3, "Output 3", kAux, 0},
      {kOutput, 4, "Output 4", kAux, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BusInfo info{};
    ASSERT_EQ(plug->getBusInfo(kAudio, c.dir, c.index, info), kResultOk);
    EXPECT_EQ(info.mediaType, kAudio);
    EXPECT_EQ(info.direction, c.dir);
    EXPECT_EQ(info.channelCount, 2);
    EXPECT_EQ(Utf16ToUtf8(info.name, 128), c.name);
    EXPECT_EQ(info.busType, c.type);
    EXPECT_EQ(info.flags, c.flags);
  }

  BusInfo info{};
  // Out-of-range bus indices, event media, an unknown direction (7) and a sixth output bus are all
  // refused with kInvalidArgument rather than clamped.
  EXPECT_EQ(plug->getBusInfo(kAudio, kInput, 2, info), kInvalidArgument);
  EXPECT_EQ(plug->getBusInfo(kAudio, kOutput, -1, info), kInvalidArgument);
  EXPECT_EQ(plug->getBusInfo(kEvent, kInput, 0, info), kInvalidArgument);
  EXPECT_EQ(plug->getBusInfo(kAudio, 7, 0, info), kInvalidArgument);
  EXPECT_EQ(plug->activateBus(kAudio, kOutput, 5, 1), kInvalidArgument);
  EXPECT_EQ(plug->activateBus(kEvent, kInput, 0, 1), kInvalidArgument);
  EXPECT_EQ(plug->activateBus(kAudio, kInput, 1, 1), kResultOk);

  // A single-bus layout names its buses without numbers.
  auto mono = MakeTestPlug("1-1");
  ASSERT_EQ(mono->getBusInfo(kAudio, kInput, 0, info), kResultOk);
  EXPECT_EQ(Utf16ToUtf8(info.name, 128), "Input");
  // The "1-1" layout gives one-channel buses.
  EXPECT_EQ(info.channelCount, 1);
  ASSERT_EQ(mono->getBusInfo(kAudio, kOutput, 0, info), kResultOk);
  EXPECT_EQ(Utf16ToUtf8(info.name, 128), "Output");
}

// The cases show the rules. The main input and output must have equal widths; the side chain may
// differ from them. More than five outputs, a four-channel bus or an empty main input is refused.
// A refused call leaves every bus at its stereo width. Buses the host does not name keep their
// widths, so after a mono request output 1 is still 2 channels wide. An empty side-chain request
// is accepted but leaves that bus at 2 channels.
TEST(IPlugVST3Setup, BusArrangementsAreJudgedByChannelCount) {
  const SpeakerArrangement mono = SpeakerArr::kMono;
  const SpeakerArrangement stereo = SpeakerArr::kStereo;
  const SpeakerArrangement quad = 0xF; // four channels the way some hosts build them
  const SpeakerArrangement none = SpeakerArr::kEmpty;
  struct Case {
    const char* what;
    std::vector<SpeakerArrangement> ins;
    std::vector<SpeakerArrangement> outs;
    tresult expected;
    std::vector<int> inWidths;  // bus widths afterwards
    std::vector<int> outWidths; // first output buses afterwards
  };
  const Case cases[] = {
      {"stereo main and side chain, five stereo outputs",
       {stereo, stereo},
       {stereo, stereo, stereo, stereo, stereo},
       kResultTrue,
       {2, 2},
       {2, 2}},
      {"stereo in and out only", {stereo}, {stereo}, kResultTrue, {2, 2}, {2, 2}},
      {"mono with mono side chain", {mono, mono}, {mono}, kResultTrue, {1, 1}, {1, 2}},
      {"mono with stereo side chain", {mono, stereo}, {mono}, kResultTrue, {1, 2}, {1, 2}},
      {"side chain asked for empty", {stereo, none}, {stereo, stereo}, kResultTrue, {2, 2}, {2, 2}},
      {"mono in, stereo out is no configuration", {mono}, {stereo}, kResultFalse, {2, 2}, {2, 2}},
      {"stereo in, mono out is no configuration", {stereo}, {mono}, kResultFalse, {2, 2}, {2, 2}},
      {"four-channel output bus", {stereo}, {quad}, kResultFalse, {2, 2}, {2, 2}},
      {"a sixth output bus",
       {stereo},
       {stereo, stereo, stereo, stereo, stereo, stereo},
       kResultFalse,
       {2, 2},
       {2, 2}},
      {"empty main input", {none}, {stereo}, kResultFalse, {2, 2}, {2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto plug = MakeTestPlug();
    std::vector<SpeakerArrangement> ins = c.ins;
    std::vector<SpeakerArrangement> outs = c.outs;
    EXPECT_EQ(plug->setBusArrangements(ins.data(), static_cast<int32_t>(ins.size()), outs.data(),
                                       static_cast<int32_t>(outs.size())),
              c.expected);
    for (size_t b = 0; b < c.inWidths.size(); ++b) {
      BusInfo info{};
      // The result is not checked here, and `info` is zero-initialised, so a refused index would
      // show up as a channelCount of 0.
      plug->getBusInfo(kAudio, kInput, static_cast<int32_t>(b), info);
      EXPECT_EQ(info.channelCount, c.inWidths[b]) << "input bus " << b;
      SpeakerArrangement arrangement = 0;
      ASSERT_EQ(plug->getBusArrangement(kInput, static_cast<int32_t>(b), arrangement), kResultOk);
      EXPECT_EQ(ChannelCount(arrangement), c.inWidths[b]);
    }
    for (size_t b = 0; b < c.outWidths.size(); ++b) {
      BusInfo info{};
      plug->getBusInfo(kAudio, kOutput, static_cast<int32_t>(b), info);
      EXPECT_EQ(info.channelCount, c.outWidths[b]) << "output bus " << b;
    }
  }

  auto plug = MakeTestPlug();
  SpeakerArrangement stereoBus = stereo;
  // A null array with a positive count and a negative count are both refused as bad arguments.
  EXPECT_EQ(plug->setBusArrangements(nullptr, 1, &stereoBus, 1), kInvalidArgument);
  EXPECT_EQ(plug->setBusArrangements(&stereoBus, -1, &stereoBus, 1), kInvalidArgument);
  SpeakerArrangement arrangement = 0;
  EXPECT_EQ(plug->getBusArrangement(kOutput, 5, arrangement), kInvalidArgument);
  EXPECT_EQ(plug->getBusArrangement(kOutput, 0, arrangement), kResultOk);
  // Without any arrangement call, output 0 reports the default stereo arrangement.
  EXPECT_EQ(arrangement, SpeakerArr::kStereo);
}

// setupProcessing resets the processor once, after storing the rate and block size. Activation and
// starting processing do not reset it; stopping processing with setProcessing(0) does. Both sample
// sizes are accepted, and any other symbolic size is refused.
TEST(IPlugVST3Setup, ProcessingSetUpAndStopResetTheProcessor) {
  auto plug = MakeTestPlug();
  EXPECT_EQ(plug->canProcessSampleSize(kSample32), kResultTrue);
  EXPECT_EQ(plug->canProcessSampleSize(kSample64), kResultTrue);
  EXPECT_EQ(plug->canProcessSampleSize(2), kResultFalse);

  ProcessSetup setup{kRealtime, kSample32, 1024, 48000.0};
  ASSERT_EQ(plug->setupProcessing(setup), kResultOk);
  EXPECT_EQ(plug->resets, 1);
  EXPECT_EQ(plug->resetRate, 48000.0) << "the rate is set before the reset";
  EXPECT_EQ(plug->resetBlockSize, 1024) << "the block size is set before the reset";

  EXPECT_EQ(plug->setActive(1), kResultOk);
  EXPECT_EQ(plug->setProcessing(1), kResultOk);
  EXPECT_EQ(plug->resets, 1);
  EXPECT_EQ(plug->setProcessing(0), kResultOk);
  EXPECT_EQ(plug->resets, 2);

  struct Case {
    const char* what;
    ProcessSetup setup;
    tresult expected;
  };
  // A rate outside 8 to 384 kHz, NaN or infinity gives kResultFalse. A negative or 2^30-frame
  // block gives kInvalidArgument.
  const Case bad[] = {
      {"zero rate", {kRealtime, kSample32, 512, 0.0}, kResultFalse},
      {"not-a-number rate", {kRealtime, kSample32, 512, std::nan("")}, kResultFalse},
      {"rate below 8 kHz", {kRealtime, kSample32, 512, 1234.5678}, kResultFalse},
      {"rate just below 8 kHz", {kRealtime, kSample64, 512, 7999.999}, kResultFalse},
      {"rate above 384 kHz", {kRealtime, kSample32, 512, 1234567.8}, kResultFalse},
      {"infinite rate", {kRealtime, kSample32, 512, HUGE_VAL}, kResultFalse},
      {"negative block", {kRealtime, kSample64, -1, 44100.0}, kInvalidArgument},
      {"huge block", {kRealtime, kSample64, 1 << 30, 44100.0}, kInvalidArgument},
      {"unknown sample size", {kRealtime, 7, 512, 44100.0}, kResultFalse},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.what);
    ProcessSetup s = c.setup;
    EXPECT_EQ(plug->setupProcessing(s), c.expected);
    // A refused set-up never resets the processor and never overwrites the stored rate or block
    // size.
    EXPECT_EQ(plug->resets, 2);
    EXPECT_EQ(plug->GetSampleRate(), 48000.0);
  }
  EXPECT_EQ(plug->GetBlockSize(), 1024);

  // The ends of the range are taken.
  for (double rate : {8000.0, 384000.0}) {
    ProcessSetup s{kRealtime, kSample32, 256, rate};
    // Both bounds are inclusive: exactly 8000 and 384000 Hz are accepted and stored.
    EXPECT_EQ(plug->setupProcessing(s), kResultOk) << rate;
    EXPECT_EQ(plug->GetSampleRate(), rate);
  }
  // The test plug-in reports no latency and kNoTail unless it is changed.
  EXPECT_EQ(plug->getLatencySamples(), 0u);
  EXPECT_EQ(plug->getTailSamples(), kNoTail);
}

// As one object acting as both component and controller, the plug-in names no separate controller
// class and offers no routing. It creates no view for "editor" and asks for no process-context
// fields. It accepts connecting to and disconnecting from a peer, but refuses a null peer or a
// null message.
TEST(IPlugVST3Setup, SingleComponentAnswersForBothHalves) {
  auto plug = MakeTestPlug();
  char cid[16] = {};
  EXPECT_EQ(plug->getControllerClassId(cid), kNotImplemented);
  EXPECT_EQ(plug->setIoMode(kAdvanced), kResultOk);
  RoutingInfo in{}, out{};
  EXPECT_EQ(plug->getRoutingInfo(in, out), kNotImplemented);
  EXPECT_EQ(plug->createView("editor"), nullptr);
  EXPECT_EQ(plug->getProcessContextRequirements(), 0u);

  auto other = MakeTestPlug();
  EXPECT_EQ(plug->connect(static_cast<IConnectionPoint*>(other.get())), kResultOk);
  EXPECT_EQ(plug->disconnect(static_cast<IConnectionPoint*>(other.get())), kResultOk);
  EXPECT_EQ(plug->connect(nullptr), kInvalidArgument);
  EXPECT_EQ(plug->notify(nullptr), kInvalidArgument);
}

} // namespace
