// The VST 3 layer as edit controller: parameter descriptions, conversions
// between normalised values, plain values and texts, and host-side sets.

#include "Vst3TestPlug.h"

#include "framework/vst3/Vst3Strings.h"
#include "support/Vst3HostFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vst3;

namespace {

// The controller lists the test plug's parameters and then one bypass of its own at index
// kNumTestParams, so the count is one more.
TEST(IPlugVST3Controller, DescribesThePluginParametersAndItsOwnBypass) {
  auto plug = MakeTestPlug();
  ASSERT_EQ(plug->getParameterCount(), Vst3TestPlug::kNumTestParams + 1);

  struct Case {
    int index;
    const char* title;
    const char* units;
    int32_t stepCount;
    double defaultNormalized;
    int32_t flags;
  };
  // Freq's normalised default is the fourth root of its linear fraction, 990 of 21990, so its
  // scale is not linear. Locked has flags 0 and so is not automatable.
  const Case cases[] = {
      {Vst3TestPlug::kGain, "Gain", "x", 0, 0.5, ParameterInfo::kCanAutomate},
      {Vst3TestPlug::kMode, "Mode", "", 2, 0.0,
       ParameterInfo::kCanAutomate | ParameterInfo::kIsList},
      {Vst3TestPlug::kLocked, "Locked", "", 7, 3.0 / 7.0, 0},
      {Vst3TestPlug::kFreq, "Freq", "Hz", 0, std::pow(990.0 / 21990.0, 0.25),
       ParameterInfo::kCanAutomate},
      {Vst3TestPlug::kNumTestParams, "Bypass", "", 1, 0.0,
       ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ParameterInfo info{};
    ASSERT_EQ(plug->getParameterInfo(c.index, info), kResultOk);
    EXPECT_EQ(info.id, static_cast<ParamID>(c.index));
    EXPECT_EQ(Utf16ToUtf8(info.title, 128), c.title);
    EXPECT_EQ(Utf16ToUtf8(info.units, 128), c.units);
    EXPECT_EQ(info.stepCount, c.stepCount);
    EXPECT_NEAR(info.defaultNormalizedValue, c.defaultNormalized, 1e-12);
    EXPECT_EQ(info.flags, c.flags);
    EXPECT_EQ(info.unitId, kRootUnitId);
  }
  ParameterInfo info{};
  // Indices below zero or past the bypass are refused.
  EXPECT_EQ(plug->getParameterInfo(-1, info), kInvalidArgument);
  EXPECT_EQ(plug->getParameterInfo(Vst3TestPlug::kNumTestParams + 1, info), kInvalidArgument);
}

TEST(IPlugVST3Controller, ConvertsBetweenNormalizedValuesAndTexts) {
  auto plug = MakeTestPlug();
  const ParamID bypass = plug->BypassParamId();
  struct Case {
    ParamID id;
    double normalized;
    const char16_t* text;
  };
  // Normalised values above 1 are limited first, so 1.7 on the 0 to 2 gain shows as "2.00".
  const Case toText[] = {
      {Vst3TestPlug::kGain, 0.5, u"1.00"},
      {Vst3TestPlug::kGain, 1.7, u"2.00"},
      {Vst3TestPlug::kMode, 0.5, u"Beta"},
      {Vst3TestPlug::kMode, 1.0, u"Gamma"},
      {Vst3TestPlug::kFreq, 0.0, u"10"},
      {bypass, 1.0, u"On"},
      {bypass, 0.0, u"Off"},
  };
  for (const Case& c : toText) {
    String128 text{};
    ASSERT_EQ(plug->getParamStringByValue(c.id, c.normalized, text), kResultOk);
    EXPECT_EQ(std::u16string(text), c.text) << c.id << " at " << c.normalized;
  }
  // Leading spaces are skipped, the unit may follow the number, and the result is limited to the
  // range, so "-3 x" gives 0. "99k" lies above the frequency range and gives 1. Bypass accepts "1"
  // for On.
  const Case fromText[] = {
      {Vst3TestPlug::kGain, 0.75, u"1.5"},
      {Vst3TestPlug::kGain, 0.0, u"  -3 x"},
      {Vst3TestPlug::kMode, 1.0, u"Gamma"},
      {Vst3TestPlug::kFreq, 1.0, u"99k"},
      {bypass, 1.0, u"On"},
      {bypass, 0.0, u"Off"},
      {bypass, 1.0, u"1"},
  };
  for (const Case& c : fromText) {
    std::u16string text = c.text;
    double value = -1.0;
    ASSERT_EQ(plug->getParamValueByString(c.id, text.data(), value), kResultOk);
    EXPECT_NEAR(value, c.normalized, 1e-12) << c.id;
  }
  // A text that names no value is refused and leaves the host's value alone.
  const Case refused[] = {
      {Vst3TestPlug::kGain, 0, u"abc"},
      {Vst3TestPlug::kGain, 0, u""},
      {Vst3TestPlug::kGain, 0, u"nan"},
      {Vst3TestPlug::kGain, 0, u"inf"},
      {Vst3TestPlug::kFreq, 0, u"k"},
      {Vst3TestPlug::kMode, 0, u"maybe"},
      {Vst3TestPlug::kMode, 0, u"beta"},
      {bypass, 0, u"maybe"},
      {bypass, 0, u"nan"},
      {bypass, 0, u"1 please"},
      {Vst3TestPlug::kGain, 0, u"0x200"},   // not the number 0
      {Vst3TestPlug::kGain, 0, u"1.5 xyz"}, // nothing may follow the unit
      {Vst3TestPlug::kMode, 0, u"1"},       // a list is named by its texts
  };
  // List texts must match exactly, so "beta" fails where "Beta" works. value staying at -1 shows
  // the output is not written on refusal.
  for (const Case& c : refused) {
    std::u16string text = c.text;
    double value = -1.0;
    EXPECT_EQ(plug->getParamValueByString(c.id, text.data(), value), kResultFalse)
        << c.id << " " << Utf16ToUtf8(c.text, 128);
    EXPECT_EQ(value, -1.0) << c.id;
  }
  // Numbers out of range are limited by it.
  const Case limited[] = {
      {Vst3TestPlug::kGain, 1.0, u"1e400"},
      {Vst3TestPlug::kGain, 0.0, u"-1e400"},
  };
  // 1e400 is beyond double range, yet it is treated as a number out of range and limited, while
  // the text "inf" is refused.
  for (const Case& c : limited) {
    std::u16string text = c.text;
    double value = -1.0;
    ASSERT_EQ(plug->getParamValueByString(c.id, text.data(), value), kResultOk);
    EXPECT_EQ(value, c.normalized) << Utf16ToUtf8(c.text, 128);
  }

  String128 text{};
  double value = 0.0;
  std::u16string some = u"1";
  // Unknown id 77, a null buffer, a NaN value and a null text each give kInvalidArgument. A text
  // that names no value gives kResultFalse instead.
  EXPECT_EQ(plug->getParamStringByValue(77, 0.5, text), kInvalidArgument);
  EXPECT_EQ(plug->getParamStringByValue(Vst3TestPlug::kGain, 0.5, nullptr), kInvalidArgument);
  EXPECT_EQ(plug->getParamStringByValue(Vst3TestPlug::kGain, std::nan(""), text), kInvalidArgument);
  EXPECT_EQ(plug->getParamValueByString(77, some.data(), value), kInvalidArgument);
  EXPECT_EQ(plug->getParamValueByString(Vst3TestPlug::kGain, nullptr, value), kInvalidArgument);

  // Conversions limit and snap too. Mode 0.6 times 2 is 1.2, which lands on step 1. Freq 1e9 gives
  // 1, gain 5 gives 2, and bypass 0.7 gives on.
  EXPECT_DOUBLE_EQ(plug->normalizedParamToPlain(Vst3TestPlug::kGain, 0.25), 0.5);
  EXPECT_DOUBLE_EQ(plug->plainParamToNormalized(Vst3TestPlug::kGain, 0.5), 0.25);
  EXPECT_DOUBLE_EQ(plug->normalizedParamToPlain(Vst3TestPlug::kMode, 0.6), 1.0);
  EXPECT_DOUBLE_EQ(plug->plainParamToNormalized(Vst3TestPlug::kFreq, 1e9), 1.0);
  EXPECT_DOUBLE_EQ(plug->normalizedParamToPlain(Vst3TestPlug::kGain, 5.0), 2.0);
  EXPECT_DOUBLE_EQ(plug->normalizedParamToPlain(bypass, 0.7), 1.0);
}

// The value is set without reporting back, so plug->changes stays empty.
TEST(IPlugVST3Controller, SetParamNormalizedSetsTheValueWithoutTheHandler) {
  auto plug = MakeTestPlug();
  ASSERT_EQ(plug->setParamNormalized(Vst3TestPlug::kGain, 0.25), kResultOk);
  EXPECT_EQ(plug->GetParam(Vst3TestPlug::kGain)->Value(), 0.5);
  EXPECT_DOUBLE_EQ(plug->getParamNormalized(Vst3TestPlug::kGain), 0.25);
  EXPECT_TRUE(plug->changes.empty());

  EXPECT_EQ(plug->setParamNormalized(plug->BypassParamId(), 1.0), kResultOk);
  EXPECT_TRUE(plug->GetBypassed());

  // 4.0 is limited to the top of the range, but infinity is refused. An unknown id reads as 0.
  EXPECT_EQ(plug->setParamNormalized(Vst3TestPlug::kGain, 4.0), kResultOk);
  EXPECT_EQ(plug->GetParam(Vst3TestPlug::kGain)->Value(), 2.0);
  EXPECT_EQ(plug->setParamNormalized(Vst3TestPlug::kGain, std::numeric_limits<double>::infinity()),
            kInvalidArgument);
  EXPECT_EQ(plug->setParamNormalized(1000, 0.5), kInvalidArgument);
  EXPECT_EQ(plug->getParamNormalized(1000), 0.0);
}

// A host's value between two steps is used as the nearer step. Without a
// handler the controller answers the host's value back; with one it tells the
// host (values changed) and answers the step from then on. A value within
// single-precision reach of a step is no news to the host.
TEST(IPlugVST3Controller, AStepParameterNeverAnswersASilentlyDifferentValue) {
  struct Case {
    const char* what;
    ParamID id; // kBypassId stands for the layer's own bypass
    double set;
    double used; // the plain value (bypass: 0 or 1) the plug-in processes with
    double step; // its normalised value
    bool between;
  };
  // Not an id of the test plug; the loop maps it to the real BypassParamId.
  constexpr ParamID kBypassId = 1000;
  // Mode 0.3 times 2 is 0.6, which rounds to step 1 (0.5). Locked 0.8 times 7 is 5.6, which rounds
  // to 6. Bypass 0.134 rounds to off. The float value of 3/7 is within single precision of step 3,
  // so it counts as on the step.
  const Case cases[] = {
      {"bypass between off and on", kBypassId, 0.134345, 0.0, 0.0, true},
      {"choice nearer its second step", Vst3TestPlug::kMode, 0.3, 1.0, 0.5, true},
      {"integer nearer 6", Vst3TestPlug::kLocked, 0.8, 6.0, 6.0 / 7.0, true},
      {"integer step in single precision", Vst3TestPlug::kLocked, static_cast<double>(3.0f / 7.0f),
       3.0, 3.0 / 7.0, false},
  };
  for (const bool withHandler : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (withHandler ? ", with a handler" : ", no handler"));
      auto plug = MakeTestPlug();
      fakes::ComponentHandler handler;
      if (withHandler) plug->setComponentHandler(&handler);
      const bool bypass = c.id == kBypassId;
      const ParamID id = bypass ? plug->BypassParamId() : c.id;

      ASSERT_EQ(plug->setParamNormalized(id, c.set), kResultOk);
      const double used = bypass ? (plug->GetBypassed() ? 1.0 : 0.0)
                                 : plug->GetParam(static_cast<int>(id))->Value();
      EXPECT_EQ(used, c.used) << "the plug-in uses the step";
      const bool told = !handler.restarts.empty();
      // The host is told only when a handler is set and the value really lies between steps, and
      // then once, with kParamValuesChanged.
      EXPECT_EQ(told, withHandler && c.between);
      if (told) {
        EXPECT_EQ(handler.restarts, std::vector<int32_t>{kParamValuesChanged});
        EXPECT_DOUBLE_EQ(plug->getParamNormalized(id), c.step);
      } else {
        EXPECT_EQ(plug->getParamNormalized(id), c.set) << "the host's own value";
      }
      // A host's set must not come back as an edit the plug-in performed.
      EXPECT_TRUE(handler.performed.empty()) << "a host's value is no edit";
      // handler is declared after plug, so it is destroyed first; the plug is detached before that
      // happens.
      if (withHandler) plug->setComponentHandler(nullptr);
    }
  }
}

// The host's value is answered only while the plug-in holds what it made of
// it: a change the plug-in reports, or a restored state, ends it.
TEST(IPlugVST3Controller, TheHostsValueEndsWithTheNextChangeOfThePlugin) {
  auto plug = MakeTestPlug();
  // No handler is set, so 0.3 is answered back while the plug-in uses step 1.
  ASSERT_EQ(plug->setParamNormalized(Vst3TestPlug::kMode, 0.3), kResultOk);
  ASSERT_EQ(plug->getParamNormalized(Vst3TestPlug::kMode), 0.3);
  fakes::MemoryStream saved;
  // The saved state holds mode at step 1, which is restored at the end.
  ASSERT_EQ(plug->getComponentState(&saved), kResultOk);

  // A reported change ends the host's value even on the same step, so 0.5 is answered from then
  // on.
  plug->SetParameterFromEditor(Vst3TestPlug::kMode, 0.5, true); // the same step, reported
  EXPECT_EQ(plug->getParamNormalized(Vst3TestPlug::kMode), 0.5);

  ASSERT_EQ(plug->setParamNormalized(Vst3TestPlug::kMode, 0.3), kResultOk);
  // Plain value 2 is the last of three steps, normalised 1.0. The answer follows the parameter at
  // once.
  plug->GetParam(Vst3TestPlug::kMode)->SetPlainValue(2.0); // a change the host was not told of
  EXPECT_EQ(plug->getParamNormalized(Vst3TestPlug::kMode), 1.0);

  ASSERT_EQ(plug->setParamNormalized(Vst3TestPlug::kMode, 0.3), kResultOk);
  saved.Rewind();
  ASSERT_EQ(plug->setComponentState(&saved), kResultOk); // restores Beta, the same step
  EXPECT_EQ(plug->getParamNormalized(Vst3TestPlug::kMode), 0.5);
}

} // namespace
