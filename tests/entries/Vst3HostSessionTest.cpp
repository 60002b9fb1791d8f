// The VST 3 deliverable driven through its exported factory the way a DAW
// drives it: set-up, blocks at both sample sizes, automation, state, and the
// malformed calls a host may make.

#include "Vst3Module.h"
#include "Vst3Session.h"

#include "framework/vst3/Vst3Component.h"
#include "framework/vst3/Vst3Controller.h"
#include "framework/vst3/Vst3Processor.h"
#include "framework/vst3/Vst3Strings.h"
#include "support/Vst3HostFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>

using namespace vst3;

namespace {

constexpr double kRate = 48000.0;

template <typename Sample> void FillSine(fakes::AudioBlock<Sample>& block, long& phase) {
  for (int i = 0; i < block.frames; ++i, ++phase) {
    block.In(0, 0)[i] = Sample(0.5 * std::sin(2.0 * M_PI * 440.0 * phase / kRate));
    block.In(0, 1)[i] = Sample(0.25 * std::sin(2.0 * M_PI * 1234.0 * phase / kRate));
  }
}

class Vst3HostSession : public ::testing::Test {
protected:
  static void SetUpTestSuite() { module = std::make_unique<Vst3Module>(); }
  static void TearDownTestSuite() { module.reset(); }
  static std::unique_ptr<Vst3Module> module;
};
std::unique_ptr<Vst3Module> Vst3HostSession::module;

TEST_F(Vst3HostSession, ShowsThe34ParametersAndItsBypass) {
  Vst3Session s(*module);
  ASSERT_EQ(s.controller->getParameterCount(), 35);
  struct Case {
    int index;
    const char* title;
    const char* units;
    int32_t stepCount;
    bool automatable;
  };
  const Case cases[] = {
      {0, "GUI Scale", "", 0, false},       {2, "ByPass Off/On", "", 1, true},
      {3, "Processing Mode", "", 5, true},  {4, "XOver1 Freq.", "Hz", 0, true},
      {22, "Output Volume", "dB", 0, true}, {33, "Monitor side chain", "", 1, true},
      {34, "Bypass", "", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ParameterInfo info{};
    ASSERT_EQ(s.controller->getParameterInfo(c.index, info), kResultOk);
    EXPECT_EQ(info.id, static_cast<ParamID>(c.index));
    EXPECT_EQ(Utf16ToUtf8(info.title, 128), c.title);
    EXPECT_EQ(Utf16ToUtf8(info.units, 128), c.units);
    EXPECT_EQ(info.stepCount, c.stepCount);
    EXPECT_EQ((info.flags & ParameterInfo::kCanAutomate) != 0, c.automatable);
    EXPECT_EQ((info.flags & ParameterInfo::kIsBypass) != 0, c.index == 34);
  }
  String128 text{};
  ASSERT_EQ(s.controller->getParamStringByValue(3, 0.6, text), kResultOk);
  EXPECT_EQ(std::u16string(text), u"Mid/Sum");
  EXPECT_NEAR(s.NormalizedFromText(22, u"-6"), 18.0 / 48.0, 1e-12);
  EXPECT_GE(s.host.counter.Refs(), 1u);
}

template <typename Sample> void RunTransparentSession(Vst3Module& module) {
  Vst3Session s(module);
  s.Prepare(std::is_same_v<Sample, float> ? kSample32 : kSample64, 256);
  fakes::AudioBlock<Sample> block({2, 2}, {2}, 256);
  long phase = 0;
  // Untouched settings are transparent once the start-up fades have run.
  for (int b = 0; b < 20; ++b) {
    FillSine(block, phase);
    ProcessData data = block.Data();
    ASSERT_EQ(s.processor->process(data), kResultOk);
  }
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < block.frames; ++i)
      ASSERT_NEAR(block.Out(0, c)[i], block.In(0, c)[i], 1e-5) << "channel " << c << " frame " << i;
}

TEST_F(Vst3HostSession, ProcessesBlocksAt32Bit) {
  RunTransparentSession<float>(*module);
}
TEST_F(Vst3HostSession, ProcessesBlocksAt64Bit) {
  RunTransparentSession<double>(*module);
}

TEST_F(Vst3HostSession, QueuedParameterChangesApplyBeforeTheBlock) {
  Vst3Session s(*module);
  s.Prepare(kSample64, 256);
  const ParamID volume = s.IdOf("Output Volume");
  const double minus6 = s.NormalizedFromText(volume, u"-6");
  const double plus3 = s.NormalizedFromText(volume, u"3");

  fakes::AudioBlock<double> block({2, 2}, {2}, 256);
  long phase = 0;
  for (int b = 0; b < 20; ++b) {
    FillSine(block, phase);
    ProcessData data = block.Data();
    ASSERT_EQ(s.processor->process(data), kResultOk);
  }
  fakes::ParamChanges changes;
  changes.Add(volume, 0, plus3);
  changes.Add(volume, 100, minus6);
  FillSine(block, phase);
  ProcessData data = block.Data(&changes);
  ASSERT_EQ(s.processor->process(data), kResultOk);
  EXPECT_DOUBLE_EQ(s.controller->getParamNormalized(volume), minus6);
  // The volume acts at once and the handler ran before the block: all of it is at -6 dB.
  const double gain = std::pow(10.0, -6.0 / 20.0);
  for (int i = 0; i < block.frames; ++i)
    ASSERT_NEAR(block.Out(0, 0)[i], gain * block.In(0, 0)[i], 1e-6) << i;
  EXPECT_TRUE(s.handler.performed.empty()) << "host changes are not echoed to the host";
}

// With each band on its own output pair ("MultiChannel"), a muted band's pair
// is flagged silent once its gain has faded to nothing, a sounding pair is
// not; with every band muted every pair is flagged. In double precision the
// faded gains leave remains far below any audible level, which count as
// silence.
template <typename Sample> void CheckSilenceFlagsOfMutedBands(Vst3Module& module) {
  Vst3Session s(module);
  s.PrepareFiveOutputPairs(std::is_same_v<Sample, float> ? kSample32 : kSample64, 512, false);

  fakes::AudioBlock<Sample> block({2, 2}, {2, 2, 2, 2, 2}, 512);
  std::minstd_rand noise(3);
  std::uniform_real_distribution<float> sample(-0.5f, 0.5f);
  // Runs a second of noise, the changes with the first block; the flags of the last block.
  auto runSecond = [&](fakes::ParamChanges* changes) {
    std::vector<uint64_t> flags;
    for (int b = 0; b * 512 < static_cast<int>(kRate); ++b) {
      for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 512; ++i) block.In(0, c)[i] = Sample(sample(noise));
      ProcessData data = block.Data(b == 0 ? changes : nullptr);
      EXPECT_EQ(s.processor->process(data), kResultOk);
    }
    for (const AudioBusBuffers& bus : block.outputs) flags.push_back(bus.silenceFlags);
    return flags;
  };

  fakes::ParamChanges changes;
  changes.Add(s.IdOf("Processing Mode"), 0,
              s.NormalizedFromText(s.IdOf("Processing Mode"), u"MultiChannel"));
  const char16_t* routes[5] = {u"0: 1-2", u"1: 3-4", u"2: 5-6", u"3: 7-8", u"4: 9-10"};
  for (int k = 0; k < 5; ++k) {
    const ParamID route = s.IdOf("CH Route " + std::to_string(k + 1));
    changes.Add(route, 0, s.NormalizedFromText(route, routes[k]));
  }
  changes.Add(s.IdOf("MF Mute"), 0, 1.0);
  EXPECT_EQ(runSecond(&changes), (std::vector<uint64_t>{0, 0, 3, 0, 0}));
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < 512; ++i) ASSERT_EQ(block.Out(2, c)[i], Sample(0));

  fakes::ParamChanges allMuted;
  for (const char* band : {"LF", "LMF", "HMF", "HF"})
    allMuted.Add(s.IdOf(std::string(band) + " Mute"), 0, 1.0);
  EXPECT_EQ(runSecond(&allMuted), (std::vector<uint64_t>{3, 3, 3, 3, 3}));
}

TEST_F(Vst3HostSession, SilenceFlagsMarkTheOutputPairsOfMutedBands) {
  CheckSilenceFlagsOfMutedBands<float>(*module);
  CheckSilenceFlagsOfMutedBands<double>(*module);
}

// Steinberg's validator ("Silence Processing") feeds silent input flagged
// silent and then wants, on every channel of every output bus, the silence
// flag set exactly when the channel is silent (no sample above 0.000132,
// about -77.6 dBFS). The filters never quite reach zero on silence (they add
// 1e-24 against denormals), so every such remain must come out as exact
// zeros, flagged: a flag then means all zeros, and all zeros a flag.
template <typename Sample> void CheckSilentInputGivesFlaggedSilence(Vst3Module& module) {
  constexpr double kValidatorSilence = 0.000132184039;
  for (const char16_t* mode : {u"Stereo", u"MultiChannel"}) {
    SCOPED_TRACE(Utf16ToUtf8(mode, 128));
    Vst3Session s(module);
    s.PrepareFiveOutputPairs(std::is_same_v<Sample, float> ? kSample32 : kSample64, 512, true);

    fakes::ParamChanges changes;
    changes.Add(s.IdOf("Processing Mode"), 0,
                s.NormalizedFromText(s.IdOf("Processing Mode"), mode));
    const char16_t* routes[5] = {u"0: 1-2", u"1: 3-4", u"2: 5-6", u"3: 7-8", u"4: 9-10"};
    for (int k = 0; k < 5; ++k) {
      const ParamID route = s.IdOf("CH Route " + std::to_string(k + 1));
      changes.Add(route, 0, s.NormalizedFromText(route, routes[k]));
    }
    fakes::AudioBlock<Sample> block({2, 2}, {2, 2, 2, 2, 2}, 512);
    for (int b = 0; b * 512 < static_cast<int>(kRate); ++b) {
      SCOPED_TRACE(b);
      for (AudioBusBuffers& bus : block.inputs) bus.silenceFlags = 3; // all zeros
      for (AudioBusBuffers& bus : block.outputs) bus.silenceFlags = 3;
      ProcessData data = block.Data(b == 0 ? &changes : nullptr);
      ASSERT_EQ(s.processor->process(data), kResultOk);
      for (int bus = 0; bus < 5; ++bus)
        for (int c = 0; c < 2; ++c) {
          const Sample* out = block.Out(bus, c);
          const bool flagged = (block.outputs[static_cast<size_t>(bus)].silenceFlags >> c) & 1u;
          const bool zeros = std::all_of(out, out + 512, [](Sample x) { return x == Sample(0); });
          const bool silent = std::all_of(
              out, out + 512, [](Sample x) { return std::fabs(x) <= Sample(kValidatorSilence); });
          ASSERT_EQ(flagged, zeros) << bus << " " << c;
          ASSERT_EQ(flagged, silent) << bus << " " << c;
        }
    }
  }
}

TEST_F(Vst3HostSession, SilentInputFlaggedSilentGivesFlaggedZerosOnEveryOutput) {
  CheckSilentInputGivesFlaggedSilence<float>(*module);
  CheckSilentInputGivesFlaggedSilence<double>(*module);
}

TEST_F(Vst3HostSession, StateRoundTripCarriesTheBypassWord) {
  Vst3Session first(*module);
  const ParamID volume = first.IdOf("Output Volume");
  const ParamID bypass = first.IdOf("Bypass");
  const double plus6 = first.NormalizedFromText(volume, u"6");
  ASSERT_EQ(first.controller->setParamNormalized(volume, plus6), kResultOk);
  ASSERT_EQ(first.controller->setParamNormalized(bypass, 1.0), kResultOk);
  const std::vector<uint8_t> saved = first.State();

  ASSERT_GE(saved.size(), 36u);
  EXPECT_EQ(std::string(saved.begin(), saved.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(saved.begin() + 12, saved.begin() + 20), "MTCMMTCS");
  int32_t outerSize = 0;
  std::memcpy(&outerSize, saved.data() + 4, 4);
  ASSERT_EQ(saved.size(), static_cast<size_t>(8 + outerSize + 4)) << "chunk, then the word";
  EXPECT_EQ(std::vector<uint8_t>(saved.end() - 4, saved.end()), (std::vector<uint8_t>{1, 0, 0, 0}));

  Vst3Session second(*module);
  fakes::MemoryStream stream(saved);
  ASSERT_EQ(second.component->setComponentState(&stream), kResultOk);
  EXPECT_DOUBLE_EQ(second.controller->getParamNormalized(volume), plus6);
  EXPECT_EQ(second.controller->getParamNormalized(bypass), 1.0);
  EXPECT_EQ(second.State(), saved);

  // Bypass off is stored as 0.
  ASSERT_EQ(second.controller->setParamNormalized(bypass, 0.0), kResultOk);
  const std::vector<uint8_t> off = second.State();
  EXPECT_EQ(std::vector<uint8_t>(off.end() - 4, off.end()), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(Vst3HostSession, BadStateStreamsDoNotCrashOrChangeParameters) {
  Vst3Session s(*module);
  const ParamID volume = s.IdOf("Output Volume");
  const std::vector<uint8_t> good = s.State();
  const double before = s.controller->getParamNormalized(volume);

  EXPECT_EQ(s.component->setComponentState(nullptr), kInvalidArgument);
  EXPECT_EQ(s.component->getComponentState(nullptr), kInvalidArgument);
  std::vector<std::vector<uint8_t>> streams = {
      {},
      {good.begin(), good.begin() + 3},
      {good.begin(), good.begin() + 20},
      {good.begin(), good.begin() + 40},
  };
  std::mt19937 random(99);
  for (int n = 0; n < 20; ++n) {
    // A valid header around damaged text.
    std::vector<uint8_t> damaged = good;
    for (size_t i = 32; i + 4 < damaged.size(); i += 1 + random() % 7)
      damaged[i] = static_cast<uint8_t>(random());
    streams.push_back(damaged);
  }
  for (const auto& bytes : streams) {
    fakes::MemoryStream stream(bytes);
    s.component->setComponentState(&stream);
  }
  // Random bytes, such as a damaged preset file, are refused; the bypass word
  // would be read from them.
  const ParamID bypass = s.IdOf("Bypass");
  for (size_t size : {size_t{3000}, size_t{600}, size_t{37}}) {
    std::vector<uint8_t> noise(size);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(random() | 1);
    fakes::MemoryStream stream(noise);
    EXPECT_EQ(s.component->setComponentState(&stream), kResultFalse) << size;
    EXPECT_EQ(s.controller->getParamNormalized(bypass), 0.0) << size;
  }
  for (size_t size : {size_t{0}, size_t{3}, size_t{20}}) {
    fakes::MemoryStream stream({good.begin(), good.begin() + static_cast<long>(size)});
    EXPECT_EQ(s.component->setComponentState(&stream), kResultFalse) << size;
  }
  EXPECT_DOUBLE_EQ(s.controller->getParamNormalized(volume), before);

  fakes::MemoryStream intact(good);
  EXPECT_EQ(s.component->setComponentState(&intact), kResultOk) << "still restores afterwards";
}

TEST_F(Vst3HostSession, MalformedProcessCallsDoNotCrash) {
  Vst3Session s(*module);
  s.Prepare(kSample32, 128);
  const ParamID volume = s.IdOf("Output Volume");

  // Unknown parameter identifiers and values that are not numbers.
  fakes::ParamChanges junk;
  junk.Add(35, 0, 0.5);
  junk.Add(1000, 3, 0.5);
  junk.Add(0xFFFFFFFF, 0, 1.0);
  junk.Add(volume, 5, std::numeric_limits<double>::quiet_NaN());
  junk.Add(volume, -7, 0.75);   // an offset before the block
  junk.Add(volume, 5000, 0.25); // and one past it
  fakes::AudioBlock<float> block({2, 2}, {2}, 128);
  ProcessData data = block.Data(&junk);
  EXPECT_EQ(s.processor->process(data), kResultOk);
  EXPECT_DOUBLE_EQ(s.controller->getParamNormalized(volume), 0.25);

  // Zero frames: a parameter flush, which takes the volume back to 0 dB.
  fakes::ParamChanges flush;
  flush.Add(volume, 0, 0.5);
  ProcessData empty = block.Data(&flush);
  empty.numSamples = 0;
  EXPECT_EQ(s.processor->process(empty), kResultOk);
  EXPECT_DOUBLE_EQ(s.controller->getParamNormalized(volume), 0.5);

  // More frames than the set-up announced.
  fakes::AudioBlock<float> longBlock({2, 2}, {2}, 5000);
  long phase = 0;
  FillSine(longBlock, phase);
  ProcessData longData = longBlock.Data();
  EXPECT_EQ(s.processor->process(longData), kResultOk);
  EXPECT_NEAR(longBlock.Out(0, 0)[4999], longBlock.In(0, 0)[4999], 1e-4);

  // Missing bus arrays, null channel arrays, null channels, no buses at all.
  ProcessData noBuses = block.Data();
  noBuses.inputs = nullptr;
  noBuses.outputs = nullptr;
  EXPECT_EQ(s.processor->process(noBuses), kResultOk);
  ProcessData zeroBuses = block.Data();
  zeroBuses.numInputs = 0;
  zeroBuses.numOutputs = 0;
  EXPECT_EQ(s.processor->process(zeroBuses), kResultOk);
  block.inputs[1].channelBuffers32 = nullptr;
  block.outputs[0].channelBuffers32[1] = nullptr;
  ProcessData holes = block.Data();
  EXPECT_EQ(s.processor->process(holes), kResultOk);

  // The side chain switched on with no side-chain bus from the host.
  s.component->activateBus(kAudio, kInput, 1, 1);
  fakes::ParamChanges sideChain;
  sideChain.Add(s.IdOf("Enable side chain"), 0, 1.0);
  sideChain.Add(s.IdOf("Monitor side chain"), 0, 1.0);
  fakes::AudioBlock<float> mainOnly({2}, {2}, 128);
  ProcessData mainData = mainOnly.Data(&sideChain);
  EXPECT_EQ(s.processor->process(mainData), kResultOk);

  // A sample size no host may use.
  ProcessData odd = block.Data();
  odd.symbolicSampleSize = 3;
  EXPECT_NE(s.processor->process(odd), kResultOk);

  // Arrangements no configuration allows are refused, the old one stays.
  SpeakerArrangement eight = 0xFF;
  SpeakerArrangement stereo = SpeakerArr::kStereo;
  EXPECT_EQ(s.processor->setBusArrangements(&stereo, 1, &eight, 1), kResultFalse);
  SpeakerArrangement current = 0;
  EXPECT_EQ(s.processor->getBusArrangement(kOutput, 0, current), kResultOk);
  EXPECT_EQ(current, SpeakerArr::kStereo);

  String128 text{};
  EXPECT_EQ(s.controller->getParamStringByValue(1000, 0.5, text), kInvalidArgument);
  EXPECT_EQ(s.controller->setParamNormalized(volume, std::nan("")), kInvalidArgument);
  ParameterInfo info{};
  EXPECT_EQ(s.controller->getParameterInfo(35, info), kInvalidArgument);
}

} // namespace
