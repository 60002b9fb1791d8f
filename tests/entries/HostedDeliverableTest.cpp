// Both deliverables driven end to end through the command-line host's code:
// loaded through their binary entries, set through the interface's own
// parameter calls, fed the test signal, and judged by the tones that come out.

#include "entries/BuiltDeliverables.h"
#include "support/ScopedEnvVar.h"
#include "support/ScopedTempFolder.h"
#include "tools/host/HostError.h"
#include "tools/host/LevelMeter.h"
#include "tools/host/OpenPlugin.h"
#include "tools/host/ParameterAssignment.h"
#include "tools/host/Render.h"
#include "tools/host/TestSignal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Sample rate of the test signal and of every render here; the first judged frame is kSkipSeconds
// * kRate, 0.2 * 48000 = 9600.
constexpr double kRate = 48000.0;
constexpr double kSkipSeconds = 0.2; // fades, glides and filters have settled by then
constexpr double kToneDb = -20.0;    // level of every tone of the test signal
// A passing tone must measure within this many dB of its expected level: with gainDb 0, anywhere
// from -22 to -18 dB.
constexpr double kPassToleranceDb = 2.0;
// A blocked tone must lie more than this far below the expected level: under -35 dB with gainDb 0,
// under -41 dB with the -6 dB output volume case.
constexpr double kBlockedBelowDb = 15.0;

// Built once on first use and shared by every test, so each render sees the same input. The second
// argument is the length in seconds, giving 24000 frames at 48 kHz.
const AudioBuffer& Signal() {
  static const AudioBuffer signal = TestSignal::Generate(kRate, 0.5);
  return signal;
}

// Copies the buffer and keeps only its first channel. The sample rate and frame count are
// unchanged, so a mono feed lines up frame for frame with the stereo original.
AudioBuffer LeftOnly(const AudioBuffer& stereo) {
  AudioBuffer mono = stereo;
  mono.channels.resize(1);
  return mono;
}

// Largest absolute sample difference over the channels both buffers have, from frame seconds *
// a.sampleRate on. Frames are counted from a, so b must be at least as long. The subtraction is
// done in double so float rounding does not hide small differences.
double MaxDifferenceAfter(const AudioBuffer& a, const AudioBuffer& b, double seconds) {
  double worst = 0.0;
  for (size_t c = 0; c < a.channels.size() && c < b.channels.size(); ++c)
    for (size_t n = static_cast<size_t>(seconds * a.sampleRate); n < a.NFrames(); ++n)
      worst = std::max(worst, std::fabs(static_cast<double>(a.channels[c][n]) - b.channels[c][n]));
  return worst;
}

// The order here is the order of toneDb in MeasureLevels' result, so tone k pairs with bit k of
// ToneCase::passingTones.
std::vector<double> Tones() {
  return std::vector<double>(TestSignal::kToneHz.begin(), TestSignal::kToneHz.end());
}

// The plug-in's data folder goes to a fresh temporary folder, so no default
// preset of the user's changes what a fresh instance does.
class HostedDeliverable : public ::testing::TestWithParam<Deliverable> {
protected:
  // A format that was not built makes its tests skip rather than fail.
  void SetUp() override {
    if (!std::filesystem::exists(Path())) GTEST_SKIP() << Path() << " was not built";
  }

  std::string Path() const { return OutDir() + GetParam().relativePath; }

  // Parses every "name=value" string, then applies them in the given order. An unknown name or
  // choice makes Load throw HostError, which UnknownChoicesAndNamesAreRefused relies on.
  std::unique_ptr<PluginHost> Load(const std::vector<std::string>& settings = {}) {
    std::unique_ptr<PluginHost> host = OpenPlugin(Path());
    std::vector<ParameterAssignment> assignments;
    for (const std::string& s : settings) assignments.push_back(ParseAssignment(s));
    ApplyAssignments(*host, assignments);
    return host;
  }

  // Opens a fresh instance for each call, so nothing set or glided in an earlier render carries
  // over. block is the number of frames per processing call.
  AudioBuffer RenderWith(const std::vector<std::string>& settings, const AudioBuffer& input,
                         int outputs, const AudioBuffer* sideChain = nullptr, int block = 256) {
    std::unique_ptr<PluginHost> host = Load(settings);
    return Render(*host, input, sideChain, outputs, block);
  }

  // Declared before dataHome: members are built in declaration order and destroyed in reverse. The
  // folder therefore exists before XDG_DATA_HOME names it, and the variable is restored before the
  // folder goes.
  ScopedTempFolder dataFolder;
  ScopedEnvVar dataHome{"XDG_DATA_HOME", dataFolder.str()};
};

// --- Tones through the settings ---

struct ToneCase {
  const char* name;
  std::vector<std::string> settings;
  // Number of output channels to render; ASSERT_EQ checks the result has exactly this many.
  int outputs;
  // When set, only the left channel of the test signal is fed.
  bool monoInput;
  // Per output pair (or the single mono output): bit k set when tone k passes.
  std::vector<unsigned> passingTones;
  // Added to kToneDb for the expected level, which also moves the blocked threshold.
  double gainDb;
};

// In the last case, routes 1 and 2 both go to pair 5-6. The third pair then carries bands 0 and 1
// (0b00011), the first pair keeps bands 2 to 4 (0b11100), and the second pair is silent.
const std::vector<ToneCase> kToneCases = {
    {"LF solo", {"LF Solo=On"}, 2, false, {0b00001}, 0.0},
    {"LMF solo", {"LMF Solo=On"}, 2, false, {0b00010}, 0.0},
    {"MF solo", {"MF Solo=On"}, 2, false, {0b00100}, 0.0},
    {"HMF solo", {"HMF Solo=On"}, 2, false, {0b01000}, 0.0},
    {"HF solo", {"HF Solo=On"}, 2, false, {0b10000}, 0.0},
    {"LF and HF muted", {"LF Mute=On", "HF Mute=On"}, 2, false, {0b01110}, 0.0},
    {"mono in and out, MF solo", {"MF Solo=On"}, 1, true, {0b00100}, 0.0},
    // The fourth tone is in opposite phase on the two inputs: mid only, side only.
    {"Mid/Sum monitor", {"Monitor Mode=Mid/Sum"}, 2, false, {0b10111}, 0.0},
    {"Side/Diff monitor", {"Monitor Mode=Side/Diff"}, 2, false, {0b01000}, 0.0},
    {"bypass passes every band", {"LF Solo=On", "ByPass Off/On=In"}, 2, false, {0b11111}, 0.0},
    {"output volume", {"Output Volume=-6"}, 2, false, {0b11111}, -6.0},
    {"48 dB slope with the first crossover at 1 kHz",
     {"Filter Slope=48 dB/Oct", "XOver1 Freq.=1000", "LF Solo=On"},
     2,
     false,
     {0b00011},
     0.0},
    {"MultiChannel, one band per pair",
     {"Processing Mode=MultiChannel", "CH Route 2=1: 3-4", "CH Route 3=2: 5-6", "CH Route 4=3: 7-8",
      "CH Route 5=4: 9-10"},
     10,
     false,
     {0b00001, 0b00010, 0b00100, 0b01000, 0b10000},
     0.0},
    {"MultiChannel, shared and unused pairs",
     {"Processing Mode=MultiChannel", "CH Route 1=2: 5-6", "CH Route 2=2: 5-6"},
     6,
     false,
     {0b11100, 0b00000, 0b00011},
     0.0},
};

TEST_P(HostedDeliverable, TonesFollowTheSetting) {
  const std::vector<double> tones = Tones();
  for (const ToneCase& c : kToneCases) {
    SCOPED_TRACE(c.name);
    const AudioBuffer input = c.monoInput ? LeftOnly(Signal()) : Signal();
    const AudioBuffer out = RenderWith(c.settings, input, c.outputs);
    ASSERT_EQ(out.NChannels(), c.outputs);
    const std::vector<ChannelLevels> levels = MeasureLevels(out, tones, kSkipSeconds);
    for (int ch = 0; ch < c.outputs; ++ch) {
      // Channels 2i and 2i+1 share entry i, and a mono output uses entry 0. With 10 outputs,
      // channel 7 uses entry 3 = 0b01000, so only tone 3 may pass there.
      unsigned passing = c.passingTones[static_cast<size_t>(ch / 2)];
      for (size_t k = 0; k < tones.size(); ++k) {
        double level = levels[static_cast<size_t>(ch)].toneDb[k];
        double expected = kToneDb + c.gainDb;
        // Bit k of the entry decides whether tones[k] is held to the pass window or to the blocked
        // limit.
        if (passing & (1u << k))
          EXPECT_NEAR(level, expected, kPassToleranceDb)
              << "output " << ch << ", " << tones[k] << " Hz";
        else
          EXPECT_LT(level, expected - kBlockedBelowDb)
              << "output " << ch << ", " << tones[k] << " Hz";
      }
    }
  }
}

// With no settings the output must match the input sample for sample within 1e-5, at equal frame
// indexes, so any delay would fail. Every seventh frame is checked.
TEST_P(HostedDeliverable, UntouchedSettingIsTransparent) {
  const AudioBuffer out = RenderWith({}, Signal(), 2);
  const size_t start = static_cast<size_t>(kSkipSeconds * kRate);
  for (int ch = 0; ch < 2; ++ch)
    for (size_t n = start; n < out.NFrames(); n += 7)
      ASSERT_NEAR(out.channels[static_cast<size_t>(ch)][n],
                  Signal().channels[static_cast<size_t>(ch)][n], 1e-5)
          << "output " << ch << ", frame " << n;
}

// Both outputs must be bit-identical and equal to (L + R) / 2 of the input within 1e-5.
TEST_P(HostedDeliverable, MidSumMonitorFeedsTheSameMidToBothOutputs) {
  const AudioBuffer out = RenderWith({"Monitor Mode=Mid/Sum"}, Signal(), 2);
  const size_t start = static_cast<size_t>(kSkipSeconds * kRate);
  for (size_t n = start; n < out.NFrames(); n += 7) {
    float mid = 0.5f * (Signal().channels[0][n] + Signal().channels[1][n]);
    ASSERT_EQ(out.channels[0][n], out.channels[1][n]) << "frame " << n;
    ASSERT_NEAR(out.channels[0][n], mid, 1e-5) << "frame " << n;
  }
}

// --- Side chain ---

struct SideChainCase {
  const char* name;
  std::vector<std::string> settings;
  int outputs;
  // Selects which of the two tones must be heard at kToneDb; the other must be more than 60 dB
  // below it.
  bool sideChainHeard;
};

TEST_P(HostedDeliverable, SideChainIsHeardOnlyWhenMonitored) {
  // One clean tone on each input, so each can be told apart far below the other.
  const double mainHz = 400.0, sideHz = 1000.0;
  const AudioBuffer mainTone = TestSignal::Tone(kRate, 1.5, mainHz, 0.1);
  const AudioBuffer sideTone = TestSignal::Tone(kRate, 1.5, sideHz, 0.1);
  const std::vector<SideChainCase> cases = {
      {"enabled and monitored", {"Enable side chain=On", "Monitor side chain=On"}, 2, true},
      {"enabled, not monitored", {"Enable side chain=On"}, 2, false},
      {"monitored on a mono output", {"Enable side chain=On", "Monitor side chain=On"}, 1, true},
  };
  for (const SideChainCase& c : cases) {
    SCOPED_TRACE(c.name);
    // For the mono case, main and side chain are both cut to one channel, so every bus is mono.
    AudioBuffer main = c.outputs == 1 ? LeftOnly(mainTone) : mainTone;
    AudioBuffer side = c.outputs == 1 ? LeftOnly(sideTone) : sideTone;
    const AudioBuffer out = RenderWith(c.settings, main, c.outputs, &side);
    // The side-chain crossfade is slow; judge the last half second.
    const std::vector<ChannelLevels> levels = MeasureLevels(out, {mainHz, sideHz}, 1.0);
    for (int ch = 0; ch < c.outputs; ++ch) {
      // Index 1 is sideHz and index 0 is mainHz, matching the order of frequencies passed to
      // MeasureLevels.
      double heard = levels[static_cast<size_t>(ch)].toneDb[c.sideChainHeard ? 1 : 0];
      double silent = levels[static_cast<size_t>(ch)].toneDb[c.sideChainHeard ? 0 : 1];
      EXPECT_NEAR(heard, kToneDb, kPassToleranceDb) << "output " << ch;
      EXPECT_LT(silent, kToneDb - 60.0) << "output " << ch;
    }
  }
}

// --- State and blocks ---

TEST_P(HostedDeliverable, RestoredStateReproducesTheOutput) {
  const std::vector<std::string> settings = {"MF Solo=On", "XOver2 Freq.=900", "Output Volume=-3.5",
                                             "Processing Mode=Mid/Sum"};
  std::unique_ptr<PluginHost> original = Load(settings);
  const AudioBuffer expected = Render(*original, Signal(), nullptr, 2, 256);
  // The state is taken after rendering, so it holds the settled values.
  const std::vector<uint8_t> state = original->SaveState();
  original.reset();

  // A default instance: every value it shows afterwards must come from the restored state.
  std::unique_ptr<PluginHost> restored = Load();
  restored->RestoreState(state);
  const std::vector<HostedParameter> params = restored->Parameters();
  EXPECT_EQ(restored->ParameterDisplay(ResolveParameter(params, "MF Solo")), "On");
  EXPECT_EQ(restored->ParameterDisplay(ResolveParameter(params, "XOver2 Freq.")), "900 Hz");
  EXPECT_EQ(restored->ParameterDisplay(ResolveParameter(params, "Output Volume")), "-3.5 dB");
  // Changes made while processing glide in; a restored state starts settled.
  // Past the glides the two instances must agree.
  const AudioBuffer again = Render(*restored, Signal(), nullptr, 2, 256);
  // Past kSkipSeconds the two renders may differ by at most 1e-5 per sample.
  EXPECT_LT(MaxDifferenceAfter(again, expected, kSkipSeconds), 1e-5);

  // A fresh instance without the state sounds different, so the comparison
  // above depends on the state.
  EXPECT_GT(MaxDifferenceAfter(RenderWith({}, Signal(), 2), expected, kSkipSeconds), 1e-2);
}

// The source is prepared but never processes a block before SaveState, unlike
// StateCrossesBetweenClapAndVst3.
TEST_P(HostedDeliverable, StateSavedBeforeAnyAudioKeepsTheSettings) {
  // Settings made through the interface and saved before any block is
  // processed must be in the state.
  std::unique_ptr<PluginHost> original = Load({"HF Solo=On", "Monitor Mode=Side/Diff"});
  original->Prepare(ChooseLayout(2, 0, 2), kRate, 256);
  const std::vector<uint8_t> state = original->SaveState();
  original.reset();

  std::unique_ptr<PluginHost> restored = Load();
  restored->RestoreState(state);
  const std::vector<HostedParameter> params = restored->Parameters();
  EXPECT_EQ(restored->ParameterDisplay(ResolveParameter(params, "HF Solo")), "On");
  // Compared on seven characters because the VST 2.4 display cuts "Side/Diff" to "Side/Di".
  EXPECT_EQ(restored->ParameterDisplay(ResolveParameter(params, "Monitor Mode")).substr(0, 7),
            "Side/Di");
}

// Exact equality makes the output independent of block boundaries. With 24000 frames, 4096-frame
// blocks give 5 full blocks plus 3520 frames, and 37-frame blocks give 648 full blocks plus 24
// frames.
TEST_P(HostedDeliverable, BlockSizeDoesNotChangeTheOutput) {
  const std::vector<std::string> settings = {"Processing Mode=MultiChannel", "CH Route 3=1: 3-4",
                                             "XOver1 Freq.=150"};
  const AudioBuffer large = RenderWith(settings, Signal(), 4, nullptr, 4096);
  const AudioBuffer odd = RenderWith(settings, Signal(), 4, nullptr, 37);
  EXPECT_EQ(large.channels, odd.channels);
}

// --- Parameters through the interface ---

TEST_P(HostedDeliverable, ParametersCarryTheirNamesInOrder) {
  // Thirty-four names, in the order every format reports them; indexes into this list are what
  // numeric settings such as "3=Side/Diff" address.
  const std::vector<std::string> names = {"GUI Scale",         "Toggle Tooltips",
                                          "ByPass Off/On",     "Processing Mode",
                                          "XOver1 Freq.",      "XOver2 Freq.",
                                          "XOver3 Freq.",      "XOver4 Freq.",
                                          "Filter Slope",      "LF Mute",
                                          "LMF Mute",          "MF Mute",
                                          "HMF Mute",          "HF Mute",
                                          "LF Solo",           "LMF Solo",
                                          "MF Solo",           "HMF Solo",
                                          "HF Solo",           "Monitor Mode",
                                          "Dim Off/On",        "Dim Val",
                                          "Output Volume",     "Monitor Placement",
                                          "CH Route 1",        "CH Route 2",
                                          "CH Route 3",        "CH Route 4",
                                          "CH Route 5",        "Enable Keyboard Control",
                                          "Swap Left/Right",   "Online Update Check",
                                          "Enable side chain", "Monitor side chain"};
  const std::vector<HostedParameter> params = Load()->Parameters();
  // VST 3 and CLAP add the layer's own bypass after the plug-in's parameters.
  const bool layerBypass = std::string(GetParam().label) != "Vst2";
  // That makes 34 parameters for VST 2.4 and 35 for VST 3 and CLAP.
  ASSERT_EQ(params.size(), names.size() + (layerBypass ? 1 : 0));
  if (layerBypass) {
    EXPECT_EQ(params.back().name, "Bypass");
  }
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(params[i].name, names[i]) << "index " << i;
}

struct SettingCase {
  const char* setting;
  const char* parameter;
  const char* shown; // what the parameter then displays, cut to the VST 2.4 field of 7 characters
};

// A setting's left side may be the name in any case ("processing mode"), an index (3 is Processing
// Mode in the list above), or a value after @ as a normalised position, where @1 selects the top:
// MultiCh, 22000 Hz.
TEST_P(HostedDeliverable, SettingsReachTheParameterByTextNumberOrNormalisedValue) {
  const std::vector<SettingCase> cases = {
      {"processing mode=Left", "Processing Mode", "Left"},
      {"3=Side/Diff", "Processing Mode", "Side/Di"},
      {"Processing Mode=@1", "Processing Mode", "MultiCh"},
      {"XOver1 Freq.=350", "XOver1 Freq.", "350 Hz"},
      {"XOver4 Freq.=@1", "XOver4 Freq.", "22000 Hz"},
      {"Dim Val=-7.5", "Dim Val", "-7.5 dB"},
      {"Monitor Placement=Right", "Monitor Placement", "Right"},
  };
  for (const SettingCase& c : cases) {
    SCOPED_TRACE(c.setting);
    std::unique_ptr<PluginHost> host = Load({c.setting});
    std::string shown = host->ParameterDisplay(ResolveParameter(host->Parameters(), c.parameter));
    std::string expected = c.shown;
    // The VST 2.4 display field holds seven characters before the unit.
    size_t unit = shown.find(' ');
    std::string value = unit == std::string::npos ? shown : shown.substr(0, unit);
    std::string expectedValue = expected.substr(0, expected.find(' '));
    // Only the first seven characters of the value are compared; the unit part must match in full.
    EXPECT_EQ(value.substr(0, 7), expectedValue.substr(0, 7));
    EXPECT_EQ(shown.substr(value.size()), expected.substr(expectedValue.size()));
  }
}

// Each of these must make Load throw HostError: a choice the switch does not have, a mode that
// does not exist, an unknown name, an index past the last parameter, and a normalised value above
// 1.
TEST_P(HostedDeliverable, UnknownChoicesAndNamesAreRefused) {
  for (const char* setting : {"LF Solo=Maybe", "Processing Mode=Surround", "No Such Knob=1", "99=1",
                              "Output Volume=@1.5"}) {
    SCOPED_TRACE(setting);
    EXPECT_THROW(Load({setting}), HostError);
  }
}

// Runs every HostedDeliverable test once for each of kVst3, kVst2 and kClap, each instance named
// by DeliverableCaseName.
INSTANTIATE_TEST_SUITE_P(Deliverables, HostedDeliverable, ::testing::Values(kVst3, kVst2, kClap),
                         DeliverableCaseName);

// The two deliverables share the processing: the same settings give the same samples.
TEST(HostedDeliverables, Vst3AndVst2SoundTheSame) {
  const std::string vst3 = OutDir() + kVst3.relativePath;
  const std::string vst2 = OutDir() + kVst2.relativePath;
  // These tests have no fixture, so they skip and point XDG_DATA_HOME at a temporary folder
  // themselves.
  if (!std::filesystem::exists(vst3) || !std::filesystem::exists(vst2))
    GTEST_SKIP() << "both deliverables are needed";
  ScopedTempFolder dataFolder;
  ScopedEnvVar dataHome("XDG_DATA_HOME", dataFolder.str());
  // Parsed once and applied unchanged to both instances.
  std::vector<ParameterAssignment> settings = {ParseAssignment("Processing Mode=MultiChannel"),
                                               ParseAssignment("CH Route 4=1: 3-4"),
                                               ParseAssignment("HF Mute=On")};
  std::vector<AudioBuffer> outputs;
  for (const std::string& path : {vst3, vst2}) {
    std::unique_ptr<PluginHost> host = OpenPlugin(path);
    ApplyAssignments(*host, settings);
    outputs.push_back(Render(*host, Signal(), nullptr, 4, 512));
  }
  // Exact equality of every sample on all four outputs.
  EXPECT_EQ(outputs[0].channels, outputs[1].channels);
}

// The demo's three settings through VST 3 and CLAP: sample for sample alike.
TEST(HostedDeliverables, Vst3AndClapRenderTheDemoAlike) {
  const std::string vst3 = OutDir() + kVst3.relativePath;
  const std::string clap = OutDir() + kClap.relativePath;
  if (!std::filesystem::exists(vst3) || !std::filesystem::exists(clap))
    GTEST_SKIP() << "both deliverables are needed";
  ScopedTempFolder dataFolder;
  ScopedEnvVar dataHome("XDG_DATA_HOME", dataFolder.str());
  struct DemoCase {
    std::vector<std::string> settings;
    int outputs;
  };
  const std::vector<DemoCase> cases = {
      {{"LMF Solo=On"}, 2},
      {{"Monitor Mode=Mid/Sum"}, 2},
      {{"Processing Mode=MultiChannel", "CH Route 2=1: 3-4", "CH Route 3=2: 5-6",
        "CH Route 4=3: 7-8", "CH Route 5=4: 9-10"},
       10},
  };
  for (const DemoCase& c : cases) {
    // The first setting labels the case in failure messages.
    SCOPED_TRACE(c.settings.front());
    std::vector<AudioBuffer> outputs;
    for (const std::string& path : {vst3, clap}) {
      std::unique_ptr<PluginHost> host = OpenPlugin(path);
      std::vector<ParameterAssignment> settings;
      for (const std::string& s : c.settings) settings.push_back(ParseAssignment(s));
      ApplyAssignments(*host, settings);
      outputs.push_back(Render(*host, Signal(), nullptr, c.outputs, 512));
    }
    // Only the CLAP output's channel count is checked here; the next line's equality also fails if
    // the two counts differ.
    ASSERT_EQ(outputs[1].NChannels(), c.outputs);
    EXPECT_EQ(outputs[0].channels, outputs[1].channels);
  }
}

// A state saved through one interface loads through the other, both ways.
TEST(HostedDeliverables, StateCrossesBetweenClapAndVst3) {
  const std::string vst3 = OutDir() + kVst3.relativePath;
  const std::string clap = OutDir() + kClap.relativePath;
  if (!std::filesystem::exists(vst3) || !std::filesystem::exists(clap))
    GTEST_SKIP() << "both deliverables are needed";
  ScopedTempFolder dataFolder;
  ScopedEnvVar dataHome("XDG_DATA_HOME", dataFolder.str());
  struct Crossing {
    std::string from, to;
    std::vector<std::string> settings;
  };
  const std::vector<Crossing> crossings = {
      {clap, vst3, {"HMF Solo=On", "XOver3 Freq.=3100", "Dim Val=-9", "Bypass=On"}},
      {vst3, clap, {"LF Mute=On", "Processing Mode=Side/Diff", "Output Volume=2.5", "Bypass=On"}},
  };
  for (const Crossing& c : crossings) {
    SCOPED_TRACE(c.from + " to " + c.to);
    std::unique_ptr<PluginHost> source = OpenPlugin(c.from);
    std::vector<ParameterAssignment> settings;
    for (const std::string& s : c.settings) settings.push_back(ParseAssignment(s));
    ApplyAssignments(*source, settings);
    // The source prepares and processes one block of silence before its state is saved.
    source->Prepare(ChooseLayout(2, 0, 2), kRate, 256);
    ProcessSilence(*source, ChooseLayout(2, 0, 2), 256);
    const std::vector<uint8_t> state = source->SaveState();

    std::unique_ptr<PluginHost> target = OpenPlugin(c.to);
    target->RestoreState(state);
    const std::vector<HostedParameter> sourceParams = source->Parameters();
    const std::vector<HostedParameter> targetParams = target->Parameters();
    // Parameters are then compared by index, so both formats must list them in the same order.
    ASSERT_EQ(sourceParams.size(), targetParams.size());
    for (size_t i = 0; i < sourceParams.size(); ++i)
      EXPECT_EQ(target->ParameterDisplay(static_cast<int>(i)),
                source->ParameterDisplay(static_cast<int>(i)))
          << sourceParams[i].name;
    // The bypass travels too: a bypassed instance passes the signal untouched.
    const AudioBuffer out = Render(*target, Signal(), nullptr, 2, 256);
    // The restored bypass must hand the input through unchanged, sample for sample.
    EXPECT_EQ(out.channels, Signal().channels);
  }
}

} // namespace
