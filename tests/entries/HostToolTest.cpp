// The command-line host's own pieces that the deliverable tests rely on: the
// level meter that judges the output, the reading of settings and the
// memory stream that carries the VST 3 state.

#include "tools/host/AudioCompare.h"
#include "tools/host/CommandLine.h"
#include "tools/host/LevelMeter.h"
#include "tools/host/ParameterAssignment.h"
#include "tools/host/TestSignal.h"
#include "tools/host/Vst3MemoryStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kRate = 48000.0;

// Four tones with amplitudes from 0.5 down to 0.001, the quietest 500 times below the loudest, are
// summed into one channel of 12000 frames. Each must read within 0.1 dB of its own amplitude at
// its own frequency, however loud the others are.
TEST(LevelMeter, ReadsEachToneOfAMixtureAtItsOwnLevel) {
  struct Tone {
    double hz, amplitude;
  };
  const std::vector<Tone> tones = {{80.0, 0.5}, {400.0, 0.01}, {4500.0, 0.001}, {14000.0, 0.2}};
  AudioBuffer mix(kRate, 1, 12000);
  for (size_t n = 0; n < mix.NFrames(); ++n)
    for (const Tone& t : tones)
      mix.channels[0][n] += static_cast<float>(
          t.amplitude *
          std::sin(2.0 * std::numbers::pi * t.hz * static_cast<double>(n) / kRate + 0.3));
  // Each tone is measured over the whole buffer, from frame 0 to NFrames().
  for (const Tone& t : tones)
    EXPECT_NEAR(AmplitudeToDb(ToneAmplitude(mix.channels[0], kRate, t.hz, 0, mix.NFrames())),
                AmplitudeToDb(t.amplitude), 0.1)
        << t.hz << " Hz";
  // A frequency that is not in the mixture reads far below the quietest tone.
  EXPECT_LT(AmplitudeToDb(ToneAmplitude(mix.channels[0], kRate, 1300.0, 0, mix.NFrames())), -90.0);
}

// The buffer has 48000 frames, and the expected RMS implies that a skip of 0.25 measures only the
// last 36000 of them, from frame 12000. The ±0.25 square wave fills 24000 of those frames, so the
// mean square is 0.0625·24000/36000 and the RMS is 0.25·√(2/3) ≈ 0.204. If the lone 1.0 at frame
// 100 were counted, the peak would be 1.0 instead of 0.25.
TEST(LevelMeter, MeasuresRmsAndPeakFromTheSkipOn) {
  AudioBuffer audio(kRate, 1, 48000);
  audio.channels[0][100] = 1.0f; // before the skip: not counted
  for (size_t n = 24000; n < 48000; ++n) audio.channels[0][n] = (n % 2) ? 0.25f : -0.25f;
  const ChannelLevels levels = MeasureLevels(audio, {}, 0.25).front();
  EXPECT_NEAR(levels.peakDb, AmplitudeToDb(0.25), 1e-9);
  EXPECT_NEAR(levels.rmsDb, AmplitudeToDb(0.25 * std::sqrt(24000.0 / 36000.0)), 1e-6);
}

// Non-finite samples are counted across the whole buffer, skip included, so the 48000 NaNs of
// channel 0 and the one infinity at frame 10 all count. Channel 1's peak is still taken from its
// finite samples after the skip.
TEST(LevelMeter, CountsNonFiniteSamplesInsteadOfReadingThemAsSilence) {
  AudioBuffer audio(kRate, 2, 48000);
  for (size_t n = 0; n < 48000; ++n) audio.channels[0][n] = std::nanf("");
  audio.channels[1][10] = INFINITY; // before the skip: counted all the same
  for (size_t n = 24000; n < 48000; ++n) audio.channels[1][n] = 0.5f;
  const std::vector<ChannelLevels> levels = MeasureLevels(audio, {}, 0.25);
  EXPECT_EQ(levels[0].nonFinite, 48000u);
  EXPECT_EQ(levels[1].nonFinite, 1u);
  EXPECT_NEAR(levels[1].peakDb, AmplitudeToDb(0.5), 1e-9);
  EXPECT_NE(FormatLevels(levels[0], 1, {}).find("non-finite 48000"), std::string::npos);
  // A buffer of 100 silent, finite frames prints no "non-finite" text at all.
  EXPECT_EQ(
      FormatLevels(MeasureLevels(AudioBuffer(kRate, 1, 100), {}, 0.0)[0], 1, {}).find("non-finite"),
      std::string::npos);
}

// The generated stereo signal is turned into mid (L+R)/2 in channel 0 and side (L−R)/2 in channel
// 1. Every tone must reach −20 dB within 0.5 dB on its expected side and stay under −50 dB on the
// other. The tone at kSideOnlyTone is expected only in the side channel.
TEST(TestSignalTones, FourthToneIsOnlyInTheSide) {
  const AudioBuffer signal = TestSignal::Generate(kRate, 2.0);
  AudioBuffer mid(kRate, 2, signal.NFrames());
  for (size_t n = 0; n < signal.NFrames(); ++n) {
    mid.channels[0][n] = 0.5f * (signal.channels[0][n] + signal.channels[1][n]);
    mid.channels[1][n] = 0.5f * (signal.channels[0][n] - signal.channels[1][n]);
  }
  std::vector<double> hz(TestSignal::kToneHz.begin(), TestSignal::kToneHz.end());
  const std::vector<ChannelLevels> levels = MeasureLevels(mid, hz, 0.0);
  for (size_t k = 0; k < hz.size(); ++k) {
    bool sideOnly = static_cast<int>(k) == TestSignal::kSideOnlyTone;
    EXPECT_NEAR(levels[sideOnly ? 1 : 0].toneDb[k], -20.0, 0.5) << hz[k] << " Hz";
    EXPECT_LT(levels[sideOnly ? 0 : 1].toneDb[k], -50.0) << hz[k] << " Hz";
  }
}

// Renders compared bit for bit over the first file's channels, except where one
// holds an exact zero for a sample below -144 dBFS, or within a tolerance; the
// line names the first difference in time and the largest.
TEST(AudioCompareTest, SameOnlyWhenEveryChannelOfTheFirstMatchesBitForBit) {
  // 0.1 s at 48 kHz gives 4800 frames, and with two channels that is the 9600 samples named in the
  // expected texts. Exact zeros are placed at channel 0 frames 0–2 and 7 and at channel 1 frame 9,
  // so that the cases below can put near-silent or signed values there.
  AudioBuffer base = TestSignal::Generate(kRate, 0.1);
  base.channels[0][7] = 0.0f;
  // Zeros where a second render may hold the remains of a silent block.
  std::fill(base.channels[0].begin(), base.channels[0].begin() + 3, 0.0f);
  base.channels[1][9] = 0.0f;
  struct Case {
    const char* what;
    void (*change)(AudioBuffer& b);
    bool same;
    const char* text;
    // When left at zero, the comparison must match bit for bit.
    double tolerance = 0.0;
  };
  const Case cases[] = {
      {"identical", [](AudioBuffer&) {}, true, "same samples: 2 channels of 4800 frames"},
      {"more channels in the second",
       [](AudioBuffer& b) { b.channels.push_back(std::vector<float>(b.NFrames(), 1.0f)); }, true,
       "same samples: 2 channels"},
      {"two samples changed",
       [](AudioBuffer& b) {
         b.channels[1][4000] += 1.0f;
         b.channels[0][4001] += 1.0f;
       },
       false, "differ: 2 of 9600 samples, the first at frame 4000 of channel 2"},
      {"signed zero", [](AudioBuffer& b) { b.channels[0][7] = -0.0f; }, false,
       "at frame 7 of channel 1"},
      {"a silent block written as zeros",
       [](AudioBuffer& b) {
         // 5e-8 against the zero at channel 1 frame 9, plus −1e-18 over channel 0 frames 0–2,
         // gives the 4 samples counted as silence. 6e-8 at the same place in the next case is not
         // counted.
         b.channels[1][9] = 5.0e-8f;
         std::fill(b.channels[0].begin(), b.channels[0].begin() + 3, -1.0e-18f);
       },
       true, "same samples: 2 channels of 4800 frames, 4 of them below -144 dBFS"},
      {"a sound at the threshold is no silence", [](AudioBuffer& b) { b.channels[1][9] = 6.0e-8f; },
       false, "differ: 1 of 9600 samples, the first at frame 9 of channel 2"},
      {"shorter", [](AudioBuffer& b) { b.channels[0].pop_back(), b.channels[1].pop_back(); }, false,
       "differ: 4800 and 4799 frames"},
      {"other rate", [](AudioBuffer& b) { b.sampleRate = 44100.0; }, false,
       "differ: rates 48000 and 44100 Hz"},
      {"fewer channels in the second", [](AudioBuffer& b) { b.channels.pop_back(); }, false,
       "differ: 2 channels, only 1 in the second file"},
      {"within the tolerance", [](AudioBuffer& b) { b.channels[1][4000] += 0.5f; }, true,
       "within 0.75: 1 of 9600 samples differ, by at most 0.5 (frame 4000 of channel 2)", 0.75},
      {"beyond the tolerance: the largest of two differences named",
       [](AudioBuffer& b) {
         // A difference of 0.5 fits within 0.75, but 1.0 does not, and the text names the larger
         // one together with its own frame.
         b.channels[1][4000] += 0.5f;
         b.channels[0][4001] += 1.0f;
       },
       false, "the largest difference 1 at frame 4001 of channel 1", 0.75},
      {"a NaN is beyond any tolerance",
       [](AudioBuffer& b) { b.channels[0][5] = std::numeric_limits<float>::quiet_NaN(); }, false,
       "the largest difference inf at frame 5 of channel 1", 1.0e9},
  };
  // Each case changes a copy of base, and base stays the first file. Channels are numbered from 1
  // in the texts, so channels[1] is "channel 2".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioBuffer other = base;
    c.change(other);
    const AudioComparison result = CompareAudio(base, other, c.tolerance);
    EXPECT_EQ(result.same, c.same);
    EXPECT_NE(result.text.find(c.text), std::string::npos) << result.text;
  }
}

TEST(ParameterSettings, ValuesAreClassifiedAsTextNumberOrNormalised) {
  using Kind = ParameterValue::Kind;
  struct Case {
    const char* text;
    Kind kind;
    double number;
  };
  // Only a bare number is a Number, and a leading "@" marks a Normalized value whose number
  // follows it. Anything else is Text, even " 5" with its leading space and "0: 1-2". In every
  // case the original text is kept verbatim.
  for (const Case& c : {Case{"On", Kind::Text, 0.0}, Case{"24 dB/Oct", Kind::Text, 0.0},
                        Case{"0: 1-2", Kind::Text, 0.0}, Case{"-6.5", Kind::Number, -6.5},
                        Case{"22000", Kind::Number, 22000.0}, Case{"@0.25", Kind::Normalized, 0.25},
                        Case{" 5", Kind::Text, 0.0}}) {
    ParameterValue v = ParseParameterValue(c.text);
    EXPECT_EQ(v.kind, c.kind) << c.text;
    EXPECT_EQ(v.text, c.text);
    if (c.kind != Kind::Text) {
      EXPECT_EQ(v.number, c.number) << c.text;
    }
  }
  // An "@" that is not followed by a number is refused instead of being read as text.
  EXPECT_THROW(ParseParameterValue("@half"), HostError);
}

TEST(ParameterSettings, NamesMatchWithoutCaseAndIndicesWithinTheList) {
  const std::vector<HostedParameter> params = {
      {0, "GUI Scale", ""}, {1, "CH Route 1", ""}, {2, "12", ""}};
  // Names match without regard to case, and a bare number falls back to an index into the list. A
  // name made only of digits matches before the index does, so "12" finds entry 2. Both an index
  // past the three entries and a partial name throw.
  EXPECT_EQ(ResolveParameter(params, "ch route 1"), 1);
  EXPECT_EQ(ResolveParameter(params, "0"), 0);
  EXPECT_EQ(ResolveParameter(params, "12"), 2); // a name wins over an index
  EXPECT_THROW(ResolveParameter(params, "3"), HostError);
  EXPECT_THROW(ResolveParameter(params, "CH Route"), HostError);

  // The part before "=" is the target and the rest is the value text. An assignment with no "=",
  // an empty name or an empty value throws.
  ParameterAssignment a = ParseAssignment("CH Route 1=1: 3-4");
  EXPECT_EQ(a.target, "CH Route 1");
  EXPECT_EQ(a.value.text, "1: 3-4");
  for (const char* bad : {"Solo", "=On", "Solo="}) EXPECT_THROW(ParseAssignment(bad), HostError);
}

TEST(CommandLineParsing, ProcessTakesItsOptionsAndRefusesMismatches) {
  // --set takes an assignment in the same form as ParseAssignment, and --levels is a flag that
  // takes no value.
  CommandLine line = ParseCommandLine({"process", "p.vst3", "--in", "a.wav", "--out", "b.wav",
                                       "--outputs", "10", "--set", "LF Solo=On", "--levels"});
  EXPECT_EQ(line.command, CommandLine::Command::Process);
  EXPECT_EQ(line.plugin, "p.vst3");
  EXPECT_EQ(line.outputs, 10);
  ASSERT_EQ(line.settings.size(), 1u);
  EXPECT_EQ(line.settings[0].target, "LF Solo");
  EXPECT_TRUE(line.printLevels);

  const std::vector<std::vector<std::string>> bad = {
      {"process"},                           // no plug-in
      {"process", "p.so", "--out", "b.wav"}, // output without input
      {"process", "p.so", "--outputs", "0"}, // no outputs
      {"process", "p.so", "--block"},        // option without value
      {"params", "p.so", "--in", "a.wav"},   // params takes no audio
      {"generate"},                          // no file
      {"render", "p.so"},                    // unknown command
  };
  for (const auto& args : bad) EXPECT_THROW(ParseCommandLine(args), UsageError) << args[0];
}

TEST(CommandLineParsing, EditorTakesItsEventsInOrder) {
  // Only the event options become editorEvents, in command-line order. --scale, --set, --in and
  // --out fill other fields, which leaves 8 events.
  CommandLine line = ParseCommandLine({"editor",     "p.vst3",
                                       "--scale",    "2",
                                       "--set",      "Enable Keyboard Control=On",
                                       "--click",    "87,274,shift",
                                       "--drag",     "134,58,0,-40",
                                       "--wheel",    "350,423,-1,ctrl+alt",
                                       "--key",      "q",
                                       "--move",     "10,20",
                                       "--idle",     "600",
                                       "--png",      "e.png",
                                       "--dblclick", "5.5,6",
                                       "--in",       "a.wav",
                                       "--out",      "b.wav"});
  EXPECT_EQ(line.command, CommandLine::Command::Editor);
  EXPECT_EQ(line.editorScale, 2.0f);
  EXPECT_EQ(line.settings.size(), 1u);
  EXPECT_EQ(line.input, "a.wav");
  using Kind = EditorEvent::Kind;
  const std::vector<EditorEvent>& e = line.editorEvents;
  ASSERT_EQ(e.size(), 8u);
  EXPECT_EQ(e[0].kind, Kind::Click);
  EXPECT_EQ(e[0].x, 87.0f);
  EXPECT_EQ(e[0].y, 274.0f);
  EXPECT_EQ(e[0].modifiers, static_cast<uint32_t>(HeadlessEditorRequest::kShift));
  EXPECT_EQ(e[1].kind, Kind::Drag);
  // A drag is written as x,y,dx,dy, so −40 is an upward drag of 40.
  EXPECT_EQ(e[1].dy, -40.0f);
  EXPECT_EQ(e[2].kind, Kind::Wheel);
  EXPECT_EQ(e[2].notches, -1);
  // Several modifiers are joined with "+" in the last field and combined as bit flags.
  EXPECT_EQ(e[2].modifiers,
            static_cast<uint32_t>(HeadlessEditorRequest::kCtrl | HeadlessEditorRequest::kAlt));
  EXPECT_EQ(e[3].kind, Kind::Key);
  EXPECT_EQ(e[3].text, "q");
  EXPECT_EQ(e[4].kind, Kind::Move);
  EXPECT_EQ(e[5].milliseconds, 600);
  EXPECT_EQ(e[6].text, "e.png");
  EXPECT_EQ(e[7].kind, Kind::DoubleClick);
  EXPECT_EQ(e[7].x, 5.5f);

  const std::vector<std::vector<std::string>> bad = {
      {"editor", "p.so", "--click", "1"},         // one number
      {"editor", "p.so", "--click", "1,2,3,4"},   // too many
      {"editor", "p.so", "--click", "1,2,hyper"}, // unknown modifier
      {"editor", "p.so", "--move", "1,2,shift"},  // a move has no modifiers
      {"editor", "p.so", "--wheel", "1,2,1.5"},   // whole notches only
      {"editor", "p.so", "--scale", "0"},         // no such scale
      {"editor", "p.so", "--idle", "-5"},         // no negative time
      {"editor", "p.so", "--click", "nan,3"},     // not a coordinate
      {"process", "p.so", "--click", "1,2"},      // events belong to editor
  };
  // Every bad command line has exactly four words, so args[3] names the offending value.
  for (const auto& args : bad) EXPECT_THROW(ParseCommandLine(args), UsageError) << args[3];
}

TEST(Vst3MemoryStreamTest, ReadsWhatWasWrittenAndStopsAtTheEnd) {
  Vst3MemoryStream stream;
  char text[] = "abcdef";
  int32_t count = 0;
  // Six bytes are written, and a seek of −4 from the end lands at position 2.
  ASSERT_EQ(stream.write(text, 6, &count), vst3::kResultOk);
  EXPECT_EQ(count, 6);
  int64_t pos = -1;
  ASSERT_EQ(stream.seek(-4, vst3::IBStream::kIBSeekEnd, &pos), vst3::kResultOk);
  EXPECT_EQ(pos, 2);
  char read[8] = {};
  // A read asks for 8 bytes but gets the 4 that remain. The zeroed buffer terminates "cdef" for
  // the string comparison.
  ASSERT_EQ(stream.read(read, 8, &count), vst3::kResultOk);
  EXPECT_EQ(count, 4);
  EXPECT_STREQ(read, "cdef");
  // Reading at the end still returns kResultOk, with a count of 0 bytes.
  EXPECT_EQ(stream.read(read, 1, &count), vst3::kResultOk);
  EXPECT_EQ(count, 0);
  // A seek before the start is refused.
  EXPECT_NE(stream.seek(-1, vst3::IBStream::kIBSeekSet, nullptr), vst3::kResultOk);
  // Writing past the end after a seek grows the stream.
  ASSERT_EQ(stream.seek(8, vst3::IBStream::kIBSeekSet, nullptr), vst3::kResultOk);
  ASSERT_EQ(stream.write(text, 1, &count), vst3::kResultOk);
  // Seeking to 8 in a stream of 6 bytes and writing 1 byte leaves 9 bytes, so the gap is filled
  // in.
  EXPECT_EQ(stream.Bytes().size(), 9u);
}

} // namespace
