// A text a host sends for a parameter is read by one rule in every
// deliverable: each built binary's own text call (VST 3 getParamValueByString,
// VST 2.4 effString2Parameter, CLAP text_to_value) takes the same texts to
// the same values and refuses the same texts.

#include "Vst3Session.h"

#include "entries/BuiltDeliverables.h"
#include "framework/clap/ClapAbi.h"
#include "framework/vst2/AEffect.h"
#include "framework/vst2/VstEffectOpcodes.h"
#include "support/FakeVstHost.h"
#include "tools/host/ClapHost.h"
#include "tools/host/SharedLibrary.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

constexpr int kProcessingMode = 3;
constexpr int kXOver4 = 7; // 10 to 22000 Hz, its neighbour below at 2500 Hz

// The plain value a deliverable's text call makes of a text, or nothing when
// it refuses the text.
using TextCall = std::function<std::optional<double>(int index, const std::string& text)>;

struct TextCase {
  int index;
  const char* text;
  std::optional<double> value;
};

const TextCase kCases[] = {
    {kXOver4, "5000", 5000.0},
    {kXOver4, "5000 Hz", 5000.0},
    {kXOver4, " 5000hz ", 5000.0},
    {kXOver4, "5k", 5000.0},
    {kXOver4, "5.5 kHz", 5500.0},
    {kXOver4, "5k5", 5500.0},
    {kXOver4, "99999", 22000.0}, // limited by the range
    {kXOver4, "50 Hz trailing junk", std::nullopt},
    {kXOver4, "5000 Hz and more", std::nullopt},
    {kXOver4, "0x1F40", std::nullopt},
    {kXOver4, "5,5k", std::nullopt},
    {kXOver4, "1K5k", std::nullopt},
    {kXOver4, "Hz", std::nullopt},
    {kXOver4, "", std::nullopt},
    {kProcessingMode, "Mid/Sum", 3.0},
    {kProcessingMode, "3", std::nullopt}, // a list is named by its texts
    {kProcessingMode, "Mid/Sum junk", std::nullopt},
};

void CheckTextCall(const TextCall& call) {
  for (const TextCase& c : kCases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    const std::optional<double> value = call(c.index, c.text);
    ASSERT_EQ(value.has_value(), c.value.has_value());
    if (value) {
      EXPECT_NEAR(*value, *c.value, 0.01);
    }
  }
}

TEST(ParamTextThroughHosts, Vst3) {
  Vst3Module module;
  vst3::Vst3Session s(module);
  CheckTextCall([&s](int index, const std::string& text) -> std::optional<double> {
    vst3::String128 text16{};
    vst3::Utf8ToUtf16(text.c_str(), text16, 128);
    double normalized = -1.0;
    const auto id = static_cast<vst3::ParamID>(index);
    if (s.controller->getParamValueByString(id, text16, normalized) != vst3::kResultOk)
      return std::nullopt;
    return s.controller->normalizedParamToPlain(id, normalized);
  });
}

TEST(ParamTextThroughHosts, Vst2) {
  FakeVstHost host;
  SharedLibrary library(OutDir() + kVst2.relativePath);
  auto entry = reinterpret_cast<AEffect* (*)(AudioMasterCallback)>(library.Symbol("VSTPluginMain"));
  ASSERT_NE(entry, nullptr);
  AEffect* effect = entry(&FakeVstHost::Callback);
  ASSERT_NE(effect, nullptr);
  effect->dispatcher(effect, kEffOpen, 0, 0, nullptr, 0.0f);
  // The values the host reads back are normalised: the parameters' own shapes
  // turn them into plain values.
  VANTOnogpu twin{InstanceInfo{}};
  CheckTextCall([&](int index, const std::string& text) -> std::optional<double> {
    std::string copy = text;
    if (effect->dispatcher(effect, kEffString2Parameter, index, 0, copy.data(), 0.0f) != 1)
      return std::nullopt;
    return twin.GetParam(index)->DenormalizeValue(effect->getParameter(effect, index));
  });
  effect->dispatcher(effect, kEffClose, 0, 0, nullptr, 0.0f);
}

TEST(ParamTextThroughHosts, Clap) {
  ClapHost host(std::make_unique<SharedLibrary>(OutDir() + kClap.relativePath));
  const auto* params = host.Extension<clap::PluginParams>(clap::kExtParams);
  ASSERT_NE(params, nullptr);
  CheckTextCall([&](int index, const std::string& text) -> std::optional<double> {
    double value = 0.0;
    if (!params->textToValue(&host.Plugin(), host.ParamId(index), text.c_str(), &value))
      return std::nullopt;
    return value;
  });
}

} // namespace
