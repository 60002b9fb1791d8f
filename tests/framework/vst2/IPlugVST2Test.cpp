/*
 * Tests that the VST 2.4 layer fills the host's AEffect record from the plug-in's configuration
 * and answers the host's opcodes through the record's dispatcher and process pointers. Most tests
 * share one TestPlugVST2 that is built before each test and closed after it. They check parameter
 * get and set, text and property queries, programs, setup calls, pin and speaker queries, and the
 * three process entry points, including null, out-of-range and oversized inputs. A FakeVstHost
 * stands in for the host and records what the plug-in reports through its callback (product
 * requests, automation, I/O changes). Host-visible effects are expected only after kEffOpen.
 */
#include "framework/vst2/TestPlugVST2.h"

#include "framework/graphics/PlatformGraphics.h"
#include "framework/vst2/VstParameterProperties.h"
#include "framework/vst2/VstPinProperties.h"
#include "framework/vst2/VstSpeakerArrangement.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// The editor flag, offered where the platform can show the editor in the
// host's window (not yet on Windows).
const int32_t kEditor = PlatformHasEditorWindow() ? 1 : 0;

// Fixture with one plug-in per test, driven only through its AEffect record, the way a host drives
// it. The members must keep this order: host exists before the plug-in is built, and effect reads
// plug, so plug must be initialised first.
class IPlugVST2Test : public ::testing::Test {
protected:
  // Its fields (productText, productRequests, automated, ioChanged) are what the tests read to see
  // what the plug-in told the host.
  FakeVstHost host;
  // Closed (and so deleted) through the record by the tests that test close.
  TestPlugVST2* plug = new TestPlugVST2(TestPlugVST2::HostInfo());
  // Points into the plug-in, so it is valid only until kEffClose deletes the instance.
  AEffect* effect = &plug->GetEffect();

  // Close is sent through the dispatcher rather than by delete, because close deletes the
  // instance, as CloseDeletesTheInstance shows.
  void TearDown() override {
    if (plug) plug->Dispatch(kEffClose);
  }
  // Goes through the record's function pointers, so the values are the host's normalised 0..1
  // values, not plain ones.
  float GetParameter(int idx) { return effect->getParameter(effect, idx); }
  void SetParameter(int idx, float value) { effect->setParameter(effect, idx, value); }
};

TEST_F(IPlugVST2Test, RecordIsFilledFromTheConfiguration) {
  EXPECT_EQ(effect->magic, kVstEffectMagic);
  EXPECT_EQ(effect->numParams, 4);
  EXPECT_EQ(effect->numPrograms, 2);
  EXPECT_EQ(effect->numInputs, 4);  // "2.2-2.2": the largest input total
  EXPECT_EQ(effect->numOutputs, 4); // and the largest output total
  // kEditor is 1 or 0 depending on the platform, so the expected flags match both builds.
  EXPECT_EQ(effect->flags, 0x1030 | kEditor);
  // The record's uniqueID is the configuration's four-character code.
  EXPECT_EQ(effect->uniqueID, FourCharCode("TsT1"));
  // Version word 0x00010203 gives ((1 * 10 + 2) * 10 + 3) * 10 = 1230.
  EXPECT_EQ(effect->version, 1230); // version word 1.2.3
  EXPECT_EQ(effect->initialDelay, 0);
  EXPECT_EQ(effect->ioRatio, 1.0f);
  // object holds the plug-in itself, which is what FromEffect checks to map the record back to its
  // instance.
  EXPECT_EQ(effect->object, static_cast<void*>(plug));
  EXPECT_NE(effect->processReplacing, nullptr);
  EXPECT_NE(effect->processDoubleReplacing, nullptr);
  EXPECT_NE(effect->process, nullptr);
  EXPECT_EQ(IPlugVST2::FromEffect(effect), plug);
}

// FromEffect accepts only a record the layer filled itself. A null pointer, a wrong magic, and a
// hand-made record with the right magic and object are all refused.
TEST_F(IPlugVST2Test, ForeignRecordsAreRefused) {
  EXPECT_EQ(IPlugVST2::FromEffect(nullptr), nullptr);
  AEffect copy = *effect;
  copy.magic = 0;
  EXPECT_EQ(IPlugVST2::FromEffect(&copy), nullptr);
  AEffect other{};
  other.magic = kVstEffectMagic;
  other.object = plug;
  EXPECT_EQ(IPlugVST2::FromEffect(&other), nullptr); // not filled by the layer
  // The host's own field is free for the host to use.
  effect->user = &copy;
  EXPECT_EQ(IPlugVST2::FromEffect(effect), plug);
}

// The three low bytes of the version word are combined in decimal and then multiplied by 10. For
// example, 0x00020707 gives ((2 * 10 + 7) * 10 + 7) * 10 = 2770, and 0x000A0B0C gives 11220.
TEST(IPlugVST2Version, RecordVersionFromVersionWord) {
  EXPECT_EQ(IPlugVST2::EffectVersion(0x00020707), 2770);
  EXPECT_EQ(IPlugVST2::EffectVersion(0x00010000), 1000);
  EXPECT_EQ(IPlugVST2::EffectVersion(0x000A0B0C), ((10 * 10 + 11) * 10 + 12) * 10);
}

// Each case changes one configuration field from the test defaults and expects the record's flags
// to change by exactly that one bit. The no-chunks case drops 0x20 from 0x1030, giving 0x1010.
TEST(IPlugVST2Flags, FlagsFollowTheConfiguration) {
  struct Case {
    const char* what;
    void (*change)(PluginConfig&);
    int32_t flags;
  };
  const Case cases[] = {
      {"instrument", [](PluginConfig& c) { c.plugType = 1; }, 0x1030 | kEditor | kVstFlagIsSynth},
      {"no chunks", [](PluginConfig& c) { c.plugDoesChunks = false; }, 0x1010 | kEditor},
      {"one input channel", [](PluginConfig& c) { c.channelIOStr = "1-1 2-2"; },
       0x1030 | kEditor | kVstFlagCanMono},
      {"no editor", [](PluginConfig& c) { c.plugHasUI = false; }, 0x1030},
  };
  for (const Case& c : cases) {
    PluginConfig config = TestPlugVST2::Config();
    c.change(config);
    // A stack instance with no host callback is enough here, because the flags are set when the
    // record is filled.
    TestPlugVST2 plug(InstanceInfo{}, config);
    EXPECT_EQ(plug.GetEffect().flags, c.flags) << c.what;
  }
}

// SetHasUI does not touch the record by itself. The flags are refreshed on the next dispatcher
// call, whatever its opcode, which is why two different opcodes are used.
TEST_F(IPlugVST2Test, ClearedEditorFlagReachesTheRecordAtTheNextDispatcherCall) {
  plug->SetHasUI(false);
  EXPECT_EQ(effect->flags, 0x1030 | kEditor);
  plug->Dispatch(kEffGetVstVersion);
  EXPECT_EQ(effect->flags, 0x1030);
  plug->SetHasUI(true);
  plug->Dispatch(kEffGetProgram);
  EXPECT_EQ(effect->flags, 0x1030 | kEditor);
}

// Each case builds a fresh plug-in, because the host is identified only once per instance. Before
// open, GetHost is -1. An unknown product gives id 0, and an empty product gives id 0 and version
// 0.
TEST_F(IPlugVST2Test, OpenIdentifiesTheHostOnceAndResetsEveryParameter) {
  struct Case {
    const char* product;
    int hostId;
    int version;
  };
  const Case cases[] = {{"REAPER", 1, 6}, {"Ardour 7.3", 28, 6}, {"Unheard Of", 0, 6}, {"", 0, 0}};
  for (const Case& c : cases) {
    host.productText = c.product;
    // The request counter is cleared for each case, so the later check sees only this instance's
    // requests.
    host.productRequests = 0;
    TestPlugVST2 fresh(TestPlugVST2::HostInfo());
    EXPECT_EQ(fresh.GetHost(), -1);
    fresh.Dispatch(kEffOpen);
    EXPECT_EQ(fresh.GetHost(), c.hostId) << c.product;
    EXPECT_EQ(fresh.GetHostVersion(), c.version) << c.product;
    EXPECT_EQ(fresh.GetHostName(), c.product);
    // A second open keeps the identification.
    host.productText = "Cubase";
    fresh.Dispatch(kEffOpen);
    EXPECT_EQ(fresh.GetHost(), c.hostId);
    EXPECT_EQ(host.productRequests, 1);
  }

  // Open resets each of the four parameters, in index order, with the kReset source.
  plug->Dispatch(kEffOpen);
  ASSERT_EQ(plug->changes.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(plug->changes[i], std::make_pair(i, kReset));
}

// With no host callback the host is 0 rather than -1 after open, and the parameters are still
// reset.
TEST(IPlugVST2Open, WithoutHostCallbackTheHostIsUnknown) {
  TestPlugVST2 plug{InstanceInfo{}};
  plug.Dispatch(kEffOpen);
  EXPECT_EQ(plug.GetHost(), 0);
  EXPECT_EQ(plug.changes.size(), 4u);
}

TEST(IPlugVST2Close, CloseDeletesTheInstance) {
  FakeVstHost host;
  bool destroyed = false;
  // The flag is written by the destructor, so the test sees the deletion without touching the
  // freed instance.
  auto* plug = new TestPlugVST2(TestPlugVST2::HostInfo(), TestPlugVST2::Config(), &destroyed);
  plug->Dispatch(kEffOpen);
  EXPECT_EQ(plug->Dispatch(kEffClose), 0);
  EXPECT_TRUE(destroyed);
}

TEST_F(IPlugVST2Test, HostParameterChangesSetTheParameterAndReachTheHandler) {
  // Normalised 0.75 on the -24..24 dB range gives -24 + 0.75 * 48 = 12 dB. Reading it back gives
  // the same normalised value, and the handler sees one kHost change.
  SetParameter(TestPlugVST2::kGain, 0.75f);
  EXPECT_DOUBLE_EQ(plug->GetParam(TestPlugVST2::kGain)->Value(), 12.0);
  EXPECT_FLOAT_EQ(GetParameter(TestPlugVST2::kGain), 0.75f);
  ASSERT_EQ(plug->changes.size(), 1u);
  EXPECT_EQ(plug->changes[0], std::make_pair(int(TestPlugVST2::kGain), kHost));

  // Out of range values are clamped; not-a-number and bad indices are ignored.
  SetParameter(TestPlugVST2::kGain, 1.5f);
  EXPECT_FLOAT_EQ(GetParameter(TestPlugVST2::kGain), 1.0f);
  SetParameter(TestPlugVST2::kGain, -0.5f);
  EXPECT_FLOAT_EQ(GetParameter(TestPlugVST2::kGain), 0.0f);
  // Changes are cleared so the check below sees only what the ignored calls might add.
  plug->changes.clear();
  SetParameter(TestPlugVST2::kGain, std::numeric_limits<float>::quiet_NaN());
  SetParameter(-1, 0.5f);
  SetParameter(4, 0.5f);
  EXPECT_TRUE(plug->changes.empty());
  // The value stays at the 0.0 left by the clamped -0.5. Reads at bad indices give 0.
  EXPECT_FLOAT_EQ(GetParameter(TestPlugVST2::kGain), 0.0f);
  EXPECT_EQ(GetParameter(-1), 0.0f);
  EXPECT_EQ(GetParameter(4), 0.0f);
}

// Mode is set to normalised 0.5, the middle of three choices, so its display is "Beta".
TEST_F(IPlugVST2Test, ParameterTextsStayWithinTheHostLimit) {
  SetParameter(TestPlugVST2::kMode, 0.5f);
  struct Case {
    int32_t opcode;
    int index;
    const char* expected;
    size_t limit; // bytes the host's buffer must hold, terminator included
  };
  // Names get 15 characters and the terminator, labels and displays 7.
  const Case cases[] = {
      {kEffGetParamName, TestPlugVST2::kGain, "Output Gain Lon", 16},
      {kEffGetParamName, TestPlugVST2::kMode, "Mode", 16},
      {kEffGetParamLabel, TestPlugVST2::kGain, "dB", 8},
      {kEffGetParamLabel, TestPlugVST2::kMode, "", 8},
      {kEffGetParamDisplay, TestPlugVST2::kMode, "Beta", 8},
      {kEffGetParamDisplay, TestPlugVST2::kMute, "Off", 8},
  };
  // The buffer is pre-filled with '#' so any byte written past the host limit is caught.
  for (const Case& c : cases) {
    std::array<char, 64> buffer;
    buffer.fill('#');
    EXPECT_EQ(plug->Dispatch(c.opcode, c.index, 0, buffer.data()), 1);
    EXPECT_STREQ(buffer.data(), c.expected) << c.opcode << " " << c.index;
    for (size_t i = c.limit; i < buffer.size(); ++i)
      ASSERT_EQ(buffer[i], '#') << "wrote past " << c.limit << " bytes";
  }
  // Bad indices and a null buffer are refused with 0 for all three text opcodes.
  char buffer[8];
  for (int32_t opcode : {kEffGetParamName, kEffGetParamLabel, kEffGetParamDisplay}) {
    EXPECT_EQ(plug->Dispatch(opcode, -1, 0, buffer), 0);
    EXPECT_EQ(plug->Dispatch(opcode, 4, 0, buffer), 0);
    EXPECT_EQ(plug->Dispatch(opcode, 0, 0, nullptr), 0);
  }
}

// The display is the parameter's own formatting of the plain value 12.0, cut to 7 characters.
TEST_F(IPlugVST2Test, DisplayOfTheCurrentPlainValue) {
  SetParameter(TestPlugVST2::kGain, 0.75f);
  std::string expected;
  plug->GetParam(TestPlugVST2::kGain)->FormatParamDisplay(12.0, false, expected);
  char buffer[8];
  plug->Dispatch(kEffGetParamDisplay, TestPlugVST2::kGain, 0, buffer);
  EXPECT_EQ(std::string(buffer), expected.substr(0, 7));
}

// "Beta" selects choice index 1. "6" dB maps to (6 + 24) / 48 = 30 / 48 in the host's normalised
// value. Each accepted text reports a kHost change.
TEST_F(IPlugVST2Test, TextToParameter) {
  char beta[] = "Beta";
  EXPECT_EQ(plug->Dispatch(kEffString2Parameter, TestPlugVST2::kMode, 0, beta), 1);
  EXPECT_DOUBLE_EQ(plug->GetParam(TestPlugVST2::kMode)->Value(), 1.0);
  char six[] = "6";
  EXPECT_EQ(plug->Dispatch(kEffString2Parameter, TestPlugVST2::kGain, 0, six), 1);
  EXPECT_DOUBLE_EQ(plug->GetParam(TestPlugVST2::kGain)->Value(), 6.0);
  EXPECT_FLOAT_EQ(GetParameter(TestPlugVST2::kGain), 30.0f / 48.0f);
  ASSERT_EQ(plug->changes.size(), 2u);
  EXPECT_EQ(plug->changes[1], std::make_pair(int(TestPlugVST2::kGain), kHost));

  // A null text only asks; a bad index is refused.
  EXPECT_EQ(plug->Dispatch(kEffString2Parameter, TestPlugVST2::kGain, 0, nullptr), 1);
  EXPECT_EQ(plug->Dispatch(kEffString2Parameter, 4, 0, six), 0);
  EXPECT_EQ(plug->Dispatch(kEffString2Parameter, -1, 0, six), 0);
  EXPECT_EQ(plug->changes.size(), 2u);

  // A text that names no value is refused with nothing changed, although the
  // parameter's own reading gives 0 for it.
  const IParam& gain = *plug->GetParam(TestPlugVST2::kGain);
  // ParseParamText alone would turn "abc" into 0.0, so the dispatcher must check the text itself,
  // not trust the parse result.
  EXPECT_EQ(gain.ParseParamText("abc"), 0.0);
  for (std::string text : {"abc", "", "k", " ", "dB", "nan", "inf", "-infinity"}) {
    EXPECT_EQ(plug->Dispatch(kEffString2Parameter, TestPlugVST2::kGain, 0, text.data()), 0) << text;
    EXPECT_EQ(gain.Value(), 6.0) << text;
  }
  for (std::string text : {"maybe", "beta"}) {
    EXPECT_EQ(plug->Dispatch(kEffString2Parameter, TestPlugVST2::kMode, 0, text.data()), 0) << text;
    EXPECT_EQ(plug->GetParam(TestPlugVST2::kMode)->Value(), 1.0) << text;
  }
  EXPECT_EQ(plug->changes.size(), 2u);

  // A number with more after it than its unit names no value either.
  char leadingNumber[] = "  12abc";
  EXPECT_EQ(plug->Dispatch(kEffString2Parameter, TestPlugVST2::kGain, 0, leadingNumber), 0);
  char withUnit[] = " 12 dB ";
  EXPECT_EQ(plug->Dispatch(kEffString2Parameter, TestPlugVST2::kGain, 0, withUnit), 1);
  EXPECT_EQ(gain.Value(), 12.0);
  // Numbers out of range are limited by it.
  char huge[] = "1e400";
  EXPECT_EQ(plug->Dispatch(kEffString2Parameter, TestPlugVST2::kGain, 0, huge), 1);
  EXPECT_EQ(gain.Value(), 24.0);
}

// Scale was defined NotAutomatable, so it answers 0, as do out-of-range indices.
TEST_F(IPlugVST2Test, AutomatableParameters) {
  EXPECT_EQ(plug->Dispatch(kEffCanBeAutomated, TestPlugVST2::kGain), 1);
  EXPECT_EQ(plug->Dispatch(kEffCanBeAutomated, TestPlugVST2::kMode), 1);
  EXPECT_EQ(plug->Dispatch(kEffCanBeAutomated, TestPlugVST2::kScale), 0);
  EXPECT_EQ(plug->Dispatch(kEffCanBeAutomated, 4), 0);
  EXPECT_EQ(plug->Dispatch(kEffCanBeAutomated, -1), 0);
}

// Gain and Mute share the group "Main", category 1 with two members, and Mode alone is in category
// 2. Scale has no group, so its category and flags are 0. The short label is the first seven
// characters of the full name.
TEST_F(IPlugVST2Test, ParameterPropertiesCarryFullNamesAndGroups) {
  VstParameterProperties props;
  ASSERT_EQ(plug->Dispatch(kEffGetParameterProperties, TestPlugVST2::kGain, 0, &props), 1);
  EXPECT_STREQ(props.label, "Output Gain Long Name");
  EXPECT_STREQ(props.shortLabel, "Output ");
  EXPECT_EQ(props.flags, kVstParamSupportsDisplayCategory);
  EXPECT_EQ(props.category, 1);
  EXPECT_EQ(props.numParametersInCategory, 2);
  EXPECT_STREQ(props.categoryLabel, "Main");

  ASSERT_EQ(plug->Dispatch(kEffGetParameterProperties, TestPlugVST2::kMute, 0, &props), 1);
  EXPECT_EQ(props.flags, kVstParamSupportsDisplayCategory | kVstParamIsSwitch);
  ASSERT_EQ(plug->Dispatch(kEffGetParameterProperties, TestPlugVST2::kMode, 0, &props), 1);
  EXPECT_EQ(props.category, 2);
  EXPECT_EQ(props.numParametersInCategory, 1);
  // Mode has three choices, so unlike the two-state Mute it is not a switch.
  EXPECT_EQ(props.flags & kVstParamIsSwitch, 0); // three choices
  ASSERT_EQ(plug->Dispatch(kEffGetParameterProperties, TestPlugVST2::kScale, 0, &props), 1);
  EXPECT_EQ(props.flags, 0);
  EXPECT_EQ(props.category, 0);

  EXPECT_EQ(plug->Dispatch(kEffGetParameterProperties, 4, 0, &props), 0);
  EXPECT_EQ(plug->Dispatch(kEffGetParameterProperties, 0, 0, nullptr), 0);
}

// Before kEffOpen the edit is not sent to the host, and after open the same edit is sent as one
// automation with its normalised value.
TEST_F(IPlugVST2Test, EditorChangesAreSentToTheHostOnceOpened) {
  plug->SetParameterFromEditor(TestPlugVST2::kGain, 0.25, false);
  EXPECT_TRUE(host.automated.empty()); // the host does not know the record before open
  plug->Dispatch(kEffOpen);
  plug->SetParameterFromEditor(TestPlugVST2::kGain, 0.25, false);
  ASSERT_EQ(host.automated.size(), 1u);
  EXPECT_EQ(host.automated[0].first, TestPlugVST2::kGain);
  EXPECT_FLOAT_EQ(host.automated[0].second, 0.25f);
}

// initialDelay is updated at once, but the host is told of the I/O change only after open.
TEST_F(IPlugVST2Test, LatencyChangeSetsTheDelayAndTellsTheHost) {
  plug->SetLatency(32);
  EXPECT_EQ(effect->initialDelay, 32);
  EXPECT_EQ(host.ioChanged, 0);
  plug->Dispatch(kEffOpen);
  plug->SetLatency(64);
  EXPECT_EQ(effect->initialDelay, 64);
  EXPECT_EQ(host.ioChanged, 1);
}

// Sample rate, block size and suspend each reset the processing once, giving 3. Resume does not.
TEST_F(IPlugVST2Test, SetUpCallsResetTheProcessing) {
  plug->Dispatch(kEffSetSampleRate, 0, 0, nullptr, 48000.0f);
  EXPECT_EQ(plug->GetSampleRate(), 48000.0);
  plug->Dispatch(kEffSetBlockSize, 0, 256);
  EXPECT_EQ(plug->GetBlockSize(), 256);
  plug->Dispatch(kEffMainsChanged, 0, 1); // resume: nothing to reset
  plug->Dispatch(kEffMainsChanged, 0, 0); // suspend
  EXPECT_EQ(plug->resets, 3);

  // Nonsense from the host is ignored; a huge block is capped.
  plug->Dispatch(kEffSetSampleRate, 0, 0, nullptr, 0.0f);
  plug->Dispatch(kEffSetSampleRate, 0, 0, nullptr, std::numeric_limits<float>::quiet_NaN());
  plug->Dispatch(kEffSetBlockSize, 0, 0);
  plug->Dispatch(kEffSetBlockSize, 0, -5);
  EXPECT_EQ(plug->GetSampleRate(), 48000.0);
  EXPECT_EQ(plug->GetBlockSize(), 256);
  EXPECT_EQ(plug->resets, 3);
  // A block of 2^40 frames is limited to kMaxPreparedBlock instead of being prepared in full.
  plug->Dispatch(kEffSetBlockSize, 0, intptr_t(1) << 40);
  EXPECT_EQ(plug->GetBlockSize(), IPlugVST2::kMaxPreparedBlock);
}

TEST_F(IPlugVST2Test, DescriptionsAndCapabilities) {
  char text[64];
  // The name, vendor and product strings come from the configuration.
  EXPECT_EQ(plug->Dispatch(kEffGetEffectName, 0, 0, text), 1);
  EXPECT_STREQ(text, "TestPlug");
  EXPECT_EQ(plug->Dispatch(kEffGetVendorString, 0, 0, text), 1);
  EXPECT_STREQ(text, "TestMaker");
  EXPECT_EQ(plug->Dispatch(kEffGetProductString, 0, 0, text), 1);
  EXPECT_STREQ(text, "TestPlug Product");
  EXPECT_EQ(plug->Dispatch(kEffGetEffectName, 0, 0, nullptr), 0);
  // The vendor version is the same 1230 as the record's version.
  EXPECT_EQ(plug->Dispatch(kEffGetVendorVersion), 1230);
  EXPECT_EQ(plug->Dispatch(kEffGetPlugCategory), kVstCategoryEffect);
  EXPECT_EQ(plug->Dispatch(kEffGetVstVersion), 2400);
  // 64-bit precision is accepted and any other precision value is refused.
  EXPECT_EQ(plug->Dispatch(kEffSetProcessPrecision, 0, kVstPrecision64), 1);
  EXPECT_EQ(plug->Dispatch(kEffSetProcessPrecision, 0, 7), 0);
  EXPECT_EQ(plug->Dispatch(9999), 0); // unknown opcode

  struct Case {
    const char* what;
    intptr_t answer;
  };
  // Answers follow the VST 2.4 convention: 1 for a supported capability, -1 for one that is
  // declined, and 0 for an unknown one, including the empty string.
  const Case cases[] = {{"receiveVstTimeInfo", 1},  {"bypass", 1},
                        {"plugAsChannelInsert", 1}, {"receiveVstEvents", -1},
                        {"sendVstMidiEvent", -1},   {"offline", -1},
                        {"somethingNew", 0},        {"", 0}};
  for (const Case& c : cases) {
    char buffer[64];
    // Copied into a writable buffer, because the dispatcher takes a non-const pointer.
    std::strcpy(buffer, c.what);
    EXPECT_EQ(plug->Dispatch(kEffCanDo, 0, 0, buffer), c.answer) << c.what;
  }
  EXPECT_EQ(plug->Dispatch(kEffCanDo, 0, 0, nullptr), 0);
}

// Both idle opcodes reach RunIdleTasks once each.
TEST_F(IPlugVST2Test, IdleCallsPumpTheTimer) {
  plug->Dispatch(kEffEditIdle);
  plug->Dispatch(kEffIdle);
  EXPECT_EQ(plug->idleTicks, 2);
}

TEST_F(IPlugVST2Test, NoEditorWindowIsOffered) {
  // The pointer is seeded with a non-null value to show that the dispatcher writes null into it.
  void* rect = effect;
  EXPECT_EQ(plug->Dispatch(kEffEditGetRect, 0, 0, &rect), 0);
  EXPECT_EQ(rect, nullptr);
  EXPECT_EQ(plug->Dispatch(kEffEditGetRect, 0, 0, nullptr), 0);
  EXPECT_EQ(plug->Dispatch(kEffEditOpen), 0);
  EXPECT_EQ(plug->Dispatch(kEffEditClose), 0);
}

// Pins are named after their buses. The left pin of each stereo pair carries kVstPinIsStereo and
// the right pin does not.
TEST_F(IPlugVST2Test, PinsAreNamedAfterTheirBuses) {
  struct Case {
    int32_t opcode;
    int pin;
    const char* label;
    int32_t flags;
  };
  const Case cases[] = {
      {kEffGetInputProperties, 0, "Main L", kVstPinIsActive | kVstPinIsStereo},
      {kEffGetInputProperties, 1, "Main R", kVstPinIsActive},
      {kEffGetInputProperties, 2, "Aux L", kVstPinIsActive | kVstPinIsStereo},
      {kEffGetOutputProperties, 3, "Output 1 R", kVstPinIsActive},
  };
  for (const Case& c : cases) {
    VstPinProperties props;
    ASSERT_EQ(plug->Dispatch(c.opcode, c.pin, 0, &props), 1);
    EXPECT_STREQ(props.label, c.label);
    EXPECT_EQ(props.flags, c.flags) << c.label;
  }
  VstPinProperties props;
  // The pin count is 4, so pin 4 and pin -1 are refused, as is a null properties pointer.
  EXPECT_EQ(plug->Dispatch(kEffGetInputProperties, 4, 0, &props), 0);
  EXPECT_EQ(plug->Dispatch(kEffGetOutputProperties, -1, 0, &props), 0);
  EXPECT_EQ(plug->Dispatch(kEffGetOutputProperties, 0, 0, nullptr), 0);
}

// The host's 24-byte buffer gets at most 23 characters and the terminator. The stored preset keeps
// the full name.
TEST_F(IPlugVST2Test, ProgramNames) {
  char name[24];
  EXPECT_EQ(plug->Dispatch(kEffGetProgramName, 0, 0, name), 1);
  EXPECT_STREQ(name, "empty");
  char longName[] = "A program name longer than twenty-four";
  plug->Dispatch(kEffSetProgramName, 0, 0, longName);
  EXPECT_EQ(plug->GetPreset(0)->name, longName); // kept whole
  EXPECT_EQ(plug->Dispatch(kEffGetProgramNameIndexed, 0, 0, name), 1);
  EXPECT_EQ(std::string(name), std::string(longName).substr(0, 23));
  EXPECT_EQ(plug->Dispatch(kEffGetProgramNameIndexed, 2, 0, name), 0);
  EXPECT_EQ(plug->Dispatch(kEffGetProgramNameIndexed, -1, 0, name), 0);
  EXPECT_EQ(plug->Dispatch(kEffSetProgramName, 0, 0, nullptr), 0);
}

TEST_F(IPlugVST2Test, ProgramChangeRecallsAnotherPresetOnly) {
  // Both presets are filled with state chunks taken at known gains: normalised 0 gives -24 dB and
  // normalised 1 gives +24 dB.
  PresetRecord* first = plug->GetPreset(0);
  SetParameter(TestPlugVST2::kGain, 0.0f);
  first->initialized = true;
  plug->SerializeStateChunk(first->chunk); // gain -24 dB
  PresetRecord* second = plug->GetPreset(1);
  SetParameter(TestPlugVST2::kGain, 1.0f);
  second->initialized = true;
  plug->SerializeStateChunk(second->chunk); // gain +24 dB
  // The live gain is set to normalised 0.5, which is 0 dB plain.
  SetParameter(TestPlugVST2::kGain, 0.5f);

  // Selecting the program that is already current does not reload it, so the live 0 dB stays
  // instead of the stored -24 dB.
  plug->Dispatch(kEffSetProgram, 0, 0); // the current program: live values stay
  EXPECT_DOUBLE_EQ(plug->GetParam(TestPlugVST2::kGain)->Value(), 0.0);
  // Out-of-range program numbers are ignored and the current program stays 0.
  plug->Dispatch(kEffSetProgram, 0, 5); // no such program
  plug->Dispatch(kEffSetProgram, 0, -1);
  EXPECT_EQ(plug->Dispatch(kEffGetProgram), 0);
  // Switching to program 1 loads its chunk, so the gain becomes +24 dB.
  plug->Dispatch(kEffSetProgram, 0, 1);
  EXPECT_EQ(plug->Dispatch(kEffGetProgram), 1);
  EXPECT_DOUBLE_EQ(plug->GetParam(TestPlugVST2::kGain)->Value(), 24.0);
}

// Host buffers for four input and four output channels of one block.
struct HostBuffers {
  // At 600 frames, the doubling check only passes if every prepared piece is processed in turn.
  static constexpr int kFrames = 600; // longer than the layer's first prepared piece
  std::array<std::vector<float>, 4> in;
  std::array<std::vector<float>, 4> out;
  std::array<float*, 4> inPtrs{};
  std::array<float*, 4> outPtrs{};

  explicit HostBuffers(float outFill = -7.0f) {
    for (int c = 0; c < 4; ++c) {
      in[c].resize(kFrames);
      // Each channel gets its own offset of 0.1 per channel index, so a mixed-up channel shows in
      // the comparisons.
      for (int i = 0; i < kFrames; ++i) in[c][i] = 0.001f * float(i % 97) + 0.1f * float(c);
      // The default fill of -7 marks samples the plug-in never wrote.
      out[c].assign(kFrames, outFill);
      inPtrs[c] = in[c].data();
      outPtrs[c] = out[c].data();
    }
  }
};

// Every frame of every channel must be doubled, including frames after the first prepared piece.
TEST_F(IPlugVST2Test, ProcessReplacingRunsThePlugInOverTheWholeBlock) {
  HostBuffers buffers;
  effect->processReplacing(effect, buffers.inPtrs.data(), buffers.outPtrs.data(),
                           HostBuffers::kFrames);
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < HostBuffers::kFrames; ++i)
      ASSERT_FLOAT_EQ(buffers.out[c][i], 2.0f * buffers.in[c][i]) << c << " " << i;
}

// The 64-bit entry point doubles each channel's constant input as well.
TEST_F(IPlugVST2Test, ProcessDoubleReplacing) {
  std::array<std::vector<double>, 4> in, out;
  std::array<double*, 4> inPtrs{}, outPtrs{};
  for (int c = 0; c < 4; ++c) {
    in[c].assign(64, 0.25 + c);
    out[c].assign(64, 0.0);
    inPtrs[c] = in[c].data();
    outPtrs[c] = out[c].data();
  }
  effect->processDoubleReplacing(effect, inPtrs.data(), outPtrs.data(), 64);
  for (int c = 0; c < 4; ++c) EXPECT_DOUBLE_EQ(out[c][63], 2.0 * (0.25 + c));
}

// While bypassed, the inputs are copied unchanged. After bypass is cleared, the doubling comes
// back on the next call.
TEST_F(IPlugVST2Test, HostBypassCopiesInputsToOutputs) {
  EXPECT_EQ(plug->Dispatch(kEffSetBypass, 0, 1), 1);
  HostBuffers buffers;
  effect->processReplacing(effect, buffers.inPtrs.data(), buffers.outPtrs.data(), 100);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(buffers.out[c][99], buffers.in[c][99]);
  plug->Dispatch(kEffSetBypass, 0, 0);
  effect->processReplacing(effect, buffers.inPtrs.data(), buffers.outPtrs.data(), 100);
  EXPECT_FLOAT_EQ(buffers.out[1][99], 2.0f * buffers.in[1][99]);
}

// The accumulating entry point adds the plug-in's output to what is already there: 1 + 2 * input.
// Every 37th frame is checked across the 600 frames.
TEST_F(IPlugVST2Test, AccumulatingProcessAddsToTheOutputs) {
  HostBuffers buffers(1.0f);
  effect->process(effect, buffers.inPtrs.data(), buffers.outPtrs.data(), HostBuffers::kFrames);
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < HostBuffers::kFrames; i += 37)
      ASSERT_FLOAT_EQ(buffers.out[c][i], 1.0f + 2.0f * buffers.in[c][i]);
}

TEST_F(IPlugVST2Test, BadProcessArgumentsAreSurvived) {
  HostBuffers buffers;
  // No frames: nothing is written.
  effect->processReplacing(effect, buffers.inPtrs.data(), buffers.outPtrs.data(), 0);
  effect->processReplacing(effect, buffers.inPtrs.data(), buffers.outPtrs.data(), -3);
  EXPECT_EQ(buffers.out[0][0], -7.0f);
  // No input list: the plug-in hears silence.
  effect->processReplacing(effect, nullptr, buffers.outPtrs.data(), 16);
  // With no input list the plug-in gets zeros, so twice the input is 0.
  EXPECT_EQ(buffers.out[0][15], 0.0f);
  // A missing channel is skipped, the others are written.
  buffers.outPtrs[1] = nullptr;
  buffers.inPtrs[2] = nullptr;
  effect->processReplacing(effect, buffers.inPtrs.data(), buffers.outPtrs.data(), 16);
  EXPECT_FLOAT_EQ(buffers.out[0][15], 2.0f * buffers.in[0][15]);
  EXPECT_EQ(buffers.out[2][15], 0.0f);
  // These calls, with null lists or a null record, must return without crashing. Nothing is
  // checked afterwards.
  effect->processReplacing(effect, buffers.inPtrs.data(), nullptr, 16);
  effect->processDoubleReplacing(effect, nullptr, nullptr, 16);
  effect->process(effect, nullptr, nullptr, 16);
  effect->processReplacing(nullptr, buffers.inPtrs.data(), buffers.outPtrs.data(), 16);
}

// The longest block a host can pass, INT32_MAX frames, replacing and
// accumulating: it runs whole in pieces no longer than the prepared buffers.
// The host gives no buffers (nothing to read or write), so the test costs
// only the pieces.
TEST(IPlugVST2LongBlock, TheLongestBlockAHostCanPassRunsWholeInPreparedPieces) {
  FakeVstHost host;
  PluginConfig config = TestPlugVST2::Config();
  config.channelIOStr = "1-1";
  auto* plug = new TestPlugVST2(TestPlugVST2::HostInfo(), config);
  AEffect* effect = &plug->GetEffect();
  plug->Dispatch(kEffOpen);
  // The block size is set to 4096, so the processing pieces may be no longer than 4096 frames.
  plug->Dispatch(kEffSetBlockSize, 0, 4096);
  // With nothing connected, ProcessAudioBlock's channel loop does not run, so null host buffers
  // are never touched.
  plug->SetChannelsConnected(0, 0); // the plug-in then only counts
  effect->processReplacing(effect, nullptr, nullptr, INT32_MAX);
  // framesSeen adds up every piece, so it equals INT32_MAX only if the block was never cut short.
  EXPECT_EQ(plug->framesSeen, INT32_MAX);
  EXPECT_LE(plug->longestPiece, 4096);
  plug->framesSeen = 0;
  effect->process(effect, nullptr, nullptr, INT32_MAX);
  EXPECT_EQ(plug->framesSeen, INT32_MAX);
  plug->Dispatch(kEffClose);
}

// Two input and two output channels are marked connected. Only those are doubled, and output 2 is
// zeroed rather than left at the -7 fill.
TEST_F(IPlugVST2Test, SpeakerArrangementMarksConnectedChannels) {
  VstSpeakerArrangement in{}, out{};
  in.numChannels = 2;
  out.numChannels = 2;
  EXPECT_EQ(plug->Dispatch(kEffSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&in), &out), 1);
  EXPECT_EQ(plug->NInChansConnected(), 2);
  EXPECT_EQ(plug->NOutChansConnected(), 2);
  HostBuffers buffers;
  effect->processReplacing(effect, buffers.inPtrs.data(), buffers.outPtrs.data(), 32);
  EXPECT_FLOAT_EQ(buffers.out[1][31], 2.0f * buffers.in[1][31]);
  EXPECT_EQ(buffers.out[2][31], 0.0f); // side-chain pair not connected

  // A five-channel output is refused, as is a missing input arrangement. The connected count stays
  // at 2.
  out.numChannels = 5;
  EXPECT_EQ(plug->Dispatch(kEffSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&in), &out), 0);
  EXPECT_EQ(plug->Dispatch(kEffSetSpeakerArrangement, 0, 0, &out), 0);
  EXPECT_EQ(plug->NOutChansConnected(), 2);
}

} // namespace
