// The built LV2 bundle through Debian's LV2 tools: lv2_validate checks its
// Turtle, lv2ls and lv2info find one plug-in with its ports, presets and
// editor, and lv2apply renders the demo's settings exactly as the VST 2.4
// deliverable does, at any rate the plug-in takes.

#include "BuiltDeliverables.h"
#include "support/ChildProcess.h"
#include "support/ScopedTempFolder.h"
#include "tools/host/WavIO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const char* const kPluginUri = "https://www.marlowtone.example/plugins/VANTOnogpu";

size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// A folder with the bundle alone in it, for LV2_PATH.
class Lv2Bundle : public ::testing::Test {
protected:
  void SetUp() override {
    bundle = OutDir() + "/VANTOnogpu.lv2";
    ASSERT_TRUE(std::filesystem::exists(bundle + "/VANTOnogpu.so")) << bundle;
    std::filesystem::create_directory_symlink(bundle, path.path() / "VANTOnogpu.lv2");
  }
  // A program with LV2_PATH naming the folder with the bundle alone.
  CapturedRun Run(const std::vector<std::string>& args) {
    return RunAndCapture(args, {{"LV2_PATH", path.str()}});
  }
  std::string Host() const { return OutDir() + "/vanto-host"; }

  ScopedTempFolder path;
  ScopedTempFolder work;
  std::string bundle;
};

TEST_F(Lv2Bundle, ValidatesAndListsOnePluginWithItsPortsPresetsAndEditor) {
  std::vector<std::string> validate = {"lv2_validate"};
  for (const char* file : {"manifest.ttl", "VANTOnogpu.ttl", "presets.ttl"})
    validate.push_back(bundle + "/" + file);
  const CapturedRun validated = Run(validate);
  EXPECT_NE(validated.output.find("Found 0 errors"), std::string::npos) << validated.output;
  EXPECT_EQ(Count(validated.output, "warning"), 0u) << validated.output;

  const CapturedRun listed = Run({"lv2ls"});
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.output, std::string(kPluginUri) + "\n");

  const CapturedRun info = Run({"lv2info", kPluginUri});
  ASSERT_EQ(info.status, 0) << info.output;
  const std::string& text = info.output;
  EXPECT_NE(text.find("Name:              VANTOnogpu"), std::string::npos);
  EXPECT_NE(text.find("Author:            Marlowtone"), std::string::npos);
  EXPECT_NE(text.find("Has latency:       yes, reported by port 45"), std::string::npos);
  EXPECT_NE(text.find(std::string(kPluginUri) + "#ui"), std::string::npos);
  EXPECT_NE(text.find("ui#X11UI"), std::string::npos);
  EXPECT_NE(text.find("Presets: \n\t         Init"), std::string::npos);
  // 4 audio inputs (2 of them the side chain), 10 outputs, 30 parameters,
  // enabled, latency and the two message ports.
  EXPECT_EQ(Count(text, "\tPort "), 48u);
  EXPECT_EQ(Count(text, "lv2core#AudioPort"), 14u);
  EXPECT_EQ(Count(text, "lv2core#isSideChain"), 2u);
  EXPECT_EQ(Count(text, "lv2core#ControlPort"), 32u);
  EXPECT_EQ(Count(text, "lv2core#enumeration"), 24u);
  EXPECT_EQ(Count(text, "port-props#logarithmic"), 4u);
  EXPECT_EQ(Count(text, "Designation: http://lv2plug.in/ns/lv2core#enabled"), 1u);
  // Every audio port in its bus's stereo group, as its left or right channel.
  EXPECT_EQ(Count(text, "Group:       " + std::string(kPluginUri) + "#group_"), 14u);
  EXPECT_EQ(Count(text, "Designation: http://lv2plug.in/ns/ext/port-groups#left"), 7u);
  EXPECT_EQ(Count(text, "Designation: http://lv2plug.in/ns/ext/port-groups#right"), 7u);
  EXPECT_NE(text.find("\t\t\t3.0 = \"Mid/Sum\""), std::string::npos);
  for (const char* hidden :
       {"gui_scale", "toggle_tooltips", "enable_keyboard_control", "online_update_check"})
    EXPECT_EQ(text.find(std::string("Symbol:      ") + hidden + "\n"), std::string::npos) << hidden;

  // lv2info does not print units: the description carries them.
  std::ifstream file(bundle + "/VANTOnogpu.ttl");
  const std::string turtle((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
  EXPECT_EQ(Count(turtle, "units:unit units:hz"), 4u);
  EXPECT_EQ(Count(turtle, "units:unit units:db"), 2u);
  // An equaliser, as the VST 3 deliverable's "Fx|EQ", so hosts list it with the effects.
  EXPECT_NE(turtle.find("a lv2:Plugin , lv2:EQPlugin ,"), std::string::npos);
  // The groups carry the buses' names (the side chain tied to the main input).
  EXPECT_EQ(Count(turtle, "a pg:InputGroup , pg:StereoGroup"), 2u);
  EXPECT_EQ(Count(turtle, "a pg:OutputGroup , pg:StereoGroup"), 5u);
  EXPECT_EQ(Count(turtle, "pg:sideChainOf <" + std::string(kPluginUri) + "#group_in>"), 1u);
  for (const char* name : {"Main", "Aux", "Output 0", "Output 4"})
    EXPECT_NE(turtle.find("lv2:name \"" + std::string(name) + "\" .\n"), std::string::npos) << name;
  EXPECT_NE(turtle.find("lv2:minorVersion 7 ;\n    lv2:microVersion 7"), std::string::npos);
}

// lv2apply runs one frame per call; the VST 2.4 deliverable gets the same
// blocks through the command-line host, with the side chain silent in both.
TEST_F(Lv2Bundle, AppliesTheDemoSettingsSampleForSampleAsTheVst2Deliverable) {
  if (kSanitizedBuild) GTEST_SKIP() << "lv2apply cannot load a sanitized plug-in";
  const std::string in2 = work.str() + "/in2.wav";
  const std::string in4 = work.str() + "/in4.wav";
  ASSERT_EQ(Run({Host(), "generate", in2, "--seconds", "0.5"}).status, 0);
  ASSERT_EQ(Run({Host(), "generate", in4, "--seconds", "0.5", "--channels", "4"}).status, 0);

  // The demo's three settings: port symbol and value for lv2apply, the same
  // setting by name and display text for the VST 2.4 deliverable.
  struct Value {
    const char* symbol;
    const char* portValue;
    const char* setting;
  };
  struct Setting {
    const char* name;
    std::vector<Value> values;
  };
  const Setting settings[] = {
      {"solo-lmf", {{"lmf_solo", "1", "LMF Solo=On"}}},
      {"monitor-mid", {{"monitor_mode", "3", "Monitor Mode=Mid/Sum"}}},
      {"multichannel",
       {{"processing_mode", "5", "Processing Mode=MultiChannel"},
        {"ch_route_2", "1", "CH Route 2=1: 3-4"},
        {"ch_route_3", "2", "CH Route 3=2: 5-6"},
        {"ch_route_4", "3", "CH Route 4=3: 7-8"},
        {"ch_route_5", "4", "CH Route 5=4: 9-10"}}},
  };
  for (const Setting& s : settings) {
    SCOPED_TRACE(s.name);
    const std::string lv2Out = work.str() + "/" + s.name + ".lv2.wav";
    const std::string vst2Out = work.str() + "/" + s.name + ".vst2.wav";
    std::vector<std::string> apply = {"lv2apply", "-i", in4, "-o", lv2Out};
    std::vector<std::string> process = {Host(),    "process",   OutDir() + "/VANTOnogpu-vst2.so",
                                        "--in",    in2,         "--out",
                                        vst2Out,   "--outputs", "10",
                                        "--block", "1"};
    for (const Value& v : s.values) {
      apply.insert(apply.end(), {"-c", v.symbol, v.portValue});
      process.insert(process.end(), {"--set", v.setting});
    }
    apply.push_back(kPluginUri);
    const CapturedRun applied = Run(apply);
    ASSERT_EQ(applied.status, 0) << applied.output;
    const CapturedRun processed = Run(process);
    ASSERT_EQ(processed.status, 0) << processed.output;

    const AudioBuffer lv2 = ReadAudioFile(lv2Out);
    const AudioBuffer vst2 = ReadAudioFile(vst2Out);
    ASSERT_EQ(lv2.NChannels(), 10);
    ASSERT_EQ(vst2.NChannels(), 10);
    ASSERT_EQ(lv2.NFrames(), vst2.NFrames());
    double energy = 0.0;
    for (int c = 0; c < 10; ++c) {
      EXPECT_EQ(lv2.channels[c], vst2.channels[c]) << "output " << c + 1;
      for (float v : lv2.channels[c]) energy += static_cast<double>(v) * v;
    }
    EXPECT_GT(energy, 1.0); // not silence on both sides
  }
}

TEST_F(Lv2Bundle, RendersFiniteOutputAtLowAndHighRates) {
  if (kSanitizedBuild) GTEST_SKIP() << "lv2apply cannot load a sanitized plug-in";
  for (const char* rate : {"8000", "11025", "192000"}) {
    SCOPED_TRACE(rate);
    const std::string in = work.str() + "/in-" + rate + ".wav";
    const std::string out = work.str() + "/out-" + rate + ".wav";
    ASSERT_EQ(
        Run({Host(), "generate", in, "--seconds", "0.5", "--rate", rate, "--channels", "4"}).status,
        0);
    const CapturedRun applied = Run({"lv2apply", "-i", in, "-o", out, "-c", "hf_mute", "1", "-c",
                                     "xover4_freq", "20000", kPluginUri});
    ASSERT_EQ(applied.status, 0) << applied.output;
    const AudioBuffer audio = ReadAudioFile(out);
    ASSERT_EQ(audio.NChannels(), 10);
    EXPECT_EQ(audio.sampleRate, std::stod(rate));
    double energy = 0.0;
    size_t nonFinite = 0;
    for (int c = 0; c < 2; ++c)
      for (float v : audio.channels[c]) {
        if (!std::isfinite(v))
          ++nonFinite;
        else
          energy += static_cast<double>(v) * v;
      }
    EXPECT_EQ(nonFinite, 0u);
    EXPECT_GT(energy / static_cast<double>(audio.NFrames()), 1e-4); // about -40 dBFS or more
  }
}

} // namespace
