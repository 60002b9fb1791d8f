// The CLAP layer in the test's own process: parameters as hosts see them,
// events at their sample, edits to the host's lists, state through streams
// that move a few bytes at a time, ports, latency, the thread check and the
// editor's size calls.

#include "core/VANTOnogpu.h"
#include "framework/ChunkWithBypass.h"
#include "framework/clap/ClapHeadlessEditor.h"
#include "framework/clap/ClapTestPlug.h"
#include "framework/graphics/PlatformGraphics.h"
#include "support/ClapEventLists.h"
#include "support/LongStateStream.h"
#include "support/ScopedDataHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using clap::EventParamValue;

// Casts the extension table to its type. A null result for an extension that is not offered passes
// through.
template <typename T> const T* Ext(ClapTestPlug& plug, const char* id) {
  return static_cast<const T*>(plug.GetExtension(id));
}

// A stereo-in, stereo-out block of `frames` samples of 1.0 through the plug-in.
template <typename Sample> struct Block {
  // Inputs are 1 and outputs start at -7, so any output sample the layer leaves unwritten stands
  // out.
  explicit Block(uint32_t frames)
      : in(2, std::vector<Sample>(frames, Sample(1))),
        out(2, std::vector<Sample>(frames, Sample(-7))) {
    inPtrs = {in[0].data(), in[1].data()};
    outPtrs = {out[0].data(), out[1].data()};
    // Only the pointer slot matching Sample's width is filled; the other stays null. The fields
    // are channel count 2, latency 0 and constant mask 0.
    if constexpr (std::is_same_v<Sample, float>) {
      inBuffer = {inPtrs.data(), nullptr, 2, 0, 0};
      outBuffer = {outPtrs.data(), nullptr, 2, 0, 0};
    } else {
      inBuffer = {nullptr, inPtrs.data(), 2, 0, 0};
      outBuffer = {nullptr, outPtrs.data(), 2, 0, 0};
    }
    // The event lists stay null from value initialisation; tests set them when a block needs
    // events.
    process.steadyTime = 0;
    process.framesCount = frames;
    process.audioInputs = &inBuffer;
    process.audioOutputs = &outBuffer;
    process.audioInputsCount = 1;
    process.audioOutputsCount = 1;
  }
  std::vector<std::vector<Sample>> in, out;
  std::vector<Sample*> inPtrs, outPtrs;
  clap::AudioBuffer inBuffer{}, outBuffer{};
  clap::Process process{};
};

class ClapLayer : public ::testing::Test {
protected:
  // Init follows Attach so that the host's extensions exist when the plug-in looks them up.
  // Changes made during init are dropped.
  void SetUp() override {
    host.Attach(plug);
    ASSERT_TRUE(plug.Init());
    plug.changes.clear();
  }
  // 48 kHz with 1 to 1024 frames; both activation and start must succeed.
  bool Activate() { return plug.Activate(48000.0, 1, 1024) && plug.StartProcessing(); }

  ClapTestPlug plug;
  ClapFakeHost host;
};

// --- Parameters as hosts see them ---

TEST_F(ClapLayer, ParameterInfoFollowsTheTable) {
  struct InfoCase {
    uint32_t index;
    const char* name;
    uint32_t flags;
    double min, max, def;
  };
  using namespace clap;
  // Index 4 is the layer's Bypass parameter, added after the plug-in's four, with an empty module.
  const std::vector<InfoCase> cases = {
      {0, "Gain", kParamIsAutomatable, 0.0, 2.0, 1.0},
      {1, "Mode", kParamIsAutomatable | kParamIsStepped | kParamIsEnum, 0.0, 2.0, 0.0},
      // Not automatable, as the VST 3 and VST 2.4 layers make it.
      {2, "Locked", kParamIsStepped, 0.0, 7.0, 3.0},
      {3, "Freq", kParamIsAutomatable, 10.0, 22000.0, 1000.0},
      {4, "Bypass", kParamIsAutomatable | kParamIsStepped | kParamIsEnum | kParamIsBypass, 0.0, 1.0,
       0.0},
  };
  const auto* params = Ext<PluginParams>(plug, kExtParams);
  ASSERT_NE(params, nullptr);
  ASSERT_EQ(params->count(plug.ClapPlugin()), cases.size());
  for (const InfoCase& c : cases) {
    SCOPED_TRACE(c.name);
    clap::ParamInfo info{};
    ASSERT_TRUE(params->getInfo(plug.ClapPlugin(), c.index, &info));
    EXPECT_EQ(info.id, c.index);
    EXPECT_STREQ(info.name, c.name);
    EXPECT_STREQ(info.module, c.index < 4 ? "Main" : "");
    EXPECT_EQ(info.flags, c.flags);
    EXPECT_EQ(info.minValue, c.min);
    EXPECT_EQ(info.maxValue, c.max);
    EXPECT_EQ(info.defaultValue, c.def);
  }
  clap::ParamInfo info{};
  // One past the last index is refused.
  EXPECT_FALSE(params->getInfo(plug.ClapPlugin(), 5, &info));
}

TEST_F(ClapLayer, ValuesAndTextsAreThePlugInsOwn) {
  const auto* params = Ext<clap::PluginParams>(plug, clap::kExtParams);
  const clap::Plugin* p = plug.ClapPlugin();
  struct TextCase {
    clap::Id id;
    double value;
    const char* text;
  };
  for (const TextCase& c : std::vector<TextCase>{{1, 1.0, "Beta"},
                                                 {1, 2.7, "Gamma"}, // stepped: the fraction goes
                                                 {3, 1500.0, "1500 Hz"},
                                                 {0, 0.5, "0.50 x"},
                                                 {4, 1.0, "On"},
                                                 {4, 0.0, "Off"}}) {
    SCOPED_TRACE(c.text);
    char text[64];
    ASSERT_TRUE(params->valueToText(p, c.id, c.value, text, sizeof text));
    EXPECT_STREQ(text, c.text);
  }
  // Four bytes hold three characters and the terminator, so "1500 Hz" becomes "150".
  char tiny[4];
  ASSERT_TRUE(params->valueToText(p, 3, 1500.0, tiny, sizeof tiny));
  EXPECT_STREQ(tiny, "150");
  // A one-byte buffer has no room for text and is refused; id 9 names no parameter.
  EXPECT_FALSE(params->valueToText(p, 3, 1500.0, tiny, 1));
  EXPECT_FALSE(params->valueToText(p, 9, 1.0, tiny, sizeof tiny));

  struct ParseCase {
    clap::Id id;
    const char* text;
    bool taken;
    double value;
  };
  // "99999" is accepted but clamped to Freq's maximum of 22000, and "1.5k" is read with its suffix
  // as 1500.
  for (const ParseCase& c : std::vector<ParseCase>{{1, "Gamma", true, 2.0},
                                                   {3, "1.5k", true, 1500.0},
                                                   {3, "99999", true, 22000.0},
                                                   {4, "On", true, 1.0},
                                                   {1, "Delta", false, 0.0},
                                                   {3, "loud", false, 0.0},
                                                   {4, "maybe", false, 0.0},
                                                   {9, "1", false, 0.0}}) {
    SCOPED_TRACE(c.text);
    // Starts at -1; for refused text only the result is checked, not the value.
    double value = -1.0;
    EXPECT_EQ(params->textToValue(p, c.id, c.text, &value), c.taken);
    if (c.taken) {
      EXPECT_EQ(value, c.value);
    }
  }

  double value = 0.0;
  plug.GetParam(ClapTestPlug::kFreq)->SetPlainValue(440.0);
  // getValue reports plain values: 440 Hz, not a normalized fraction.
  ASSERT_TRUE(params->getValue(p, 3, &value));
  EXPECT_EQ(value, 440.0);
  EXPECT_FALSE(params->getValue(p, 77, &value));
}

// --- Events at their sample ---

TEST_F(ClapLayer, HostEventsTakeEffectAtTheirSample) {
  ASSERT_TRUE(Activate());
  InList in;
  // The times are 100, 100, 200, 250 and 9999 in a 256-frame block. The two events at 100 share a
  // split, and 9999 lies past the block.
  in.events = {ValueEvent(0, 0.5, 100), ValueEvent(1, 2.0, 100), ValueEvent(0, 2.0, 200),
               ValueEvent(4, 1.0, 250), ValueEvent(0, 0.25, 9999)};
  Block<float> block(256);
  clap::OutputEvents out = host.OutList();
  block.process.inEvents = &in.list;
  block.process.outEvents = &out;
  ASSERT_EQ(plug.Process(block.process), clap::kProcessContinue);

  // Pieces end at each new event time; from the bypass at 250 on the layer
  // copies the input without calling the plug-in.
  EXPECT_EQ(plug.pieces, (std::vector<int>{100, 100, 50}));
  // Frames 0–99 use the default gain of 1, 100–199 use 0.5 and 200–249 use 2.0; the bypassed tail
  // passes the input 1.0.
  for (uint32_t n = 0; n < 256; ++n) {
    const float expected = n < 100 ? 1.0f : n < 200 ? 0.5f : n < 250 ? 2.0f : 1.0f;
    ASSERT_EQ(block.out[0][n], expected) << "frame " << n;
    ASSERT_EQ(block.out[1][n], expected) << "frame " << n;
  }
  EXPECT_TRUE(plug.GetBypassed());
  // A late event is applied at the block's end; each change carries its sample.
  ASSERT_EQ(plug.changes.size(), 4u);
  EXPECT_EQ(plug.changes[0].offset, 100);
  EXPECT_EQ(plug.changes[2].offset, 200);
  EXPECT_EQ(plug.changes[3].offset, 9999);
  EXPECT_EQ(plug.GetParam(ClapTestPlug::kGain)->Value(), 0.25);
  EXPECT_EQ(plug.changes[1].source, kHost);
}

TEST_F(ClapLayer, DoubleBuffersAndAbsentPortsAreServed) {
  ASSERT_TRUE(Activate());
  plug.GetParam(ClapTestPlug::kGain)->SetPlainValue(0.5);
  Block<double> block(64);
  // Only the 64-bit pointers are set; the last frame is 1.0 × 0.5.
  EXPECT_EQ(plug.Process(block.process), clap::kProcessContinue);
  EXPECT_EQ(block.out[0][63], 0.5);
  EXPECT_EQ(plug.lastInConnected, 2);
  EXPECT_EQ(plug.lastOutConnected, 2);

  // No buffers at all: nothing is read or written, the call succeeds.
  clap::Process empty{};
  // Null buffer arrays with zero port counts, yet a non-zero frame count.
  empty.framesCount = 32;
  EXPECT_EQ(plug.Process(empty), clap::kProcessContinue);
  EXPECT_EQ(plug.lastInConnected, 0);
}

TEST_F(ClapLayer, SilentOutputsAreZeroedAndFlaggedConstant) {
  ASSERT_TRUE(Activate());
  plug.GetParam(ClapTestPlug::kGain)->SetPlainValue(1e-40); // below float's smallest normal
  Block<double> block(32);
  ASSERT_EQ(plug.Process(block.process), clap::kProcessContinue);
  // The 1e-40 products are flushed to zero, and both channels, bits 0 and 1, are marked constant.
  EXPECT_EQ(block.outBuffer.constantMask, 0b11u);
  EXPECT_EQ(block.out[0][5], 0.0);
  // The flushed samples are +0.0, not -0.0.
  EXPECT_FALSE(std::signbit(block.out[1][31]));

  plug.GetParam(ClapTestPlug::kGain)->SetPlainValue(0.5);
  ASSERT_EQ(plug.Process(block.process), clap::kProcessContinue);
  // The mask is cleared again once the output is no longer silent.
  EXPECT_EQ(block.outBuffer.constantMask, 0u);
}

// The longest block activation allows: INT32_MAX frames run whole in pieces
// no longer than the prepared buffers. The host gives no buffers (nothing to
// read or write), so the test costs only the pieces. A longer block than
// activation allowed is refused before anything is touched.
TEST(ClapLongBlocks, TheLongestBlockActivationAllowsRunsWholeInPreparedPieces) {
  ClapTestPlug plug("1-1");
  ClapFakeHost host;
  host.Attach(plug);
  ASSERT_TRUE(plug.Init());
  // The minimum frame count is 1 and the maximum is INT32_MAX; activation accepts this.
  ASSERT_TRUE(plug.Activate(48000.0, 1, INT32_MAX) && plug.StartProcessing());
  clap::Process process{};
  process.framesCount = INT32_MAX;
  ASSERT_EQ(plug.Process(process), clap::kProcessContinue);
  // Summed in long long because the pieces are ints and their total reaches INT32_MAX.
  long long total = 0;
  for (int piece : plug.pieces) total += piece;
  EXPECT_EQ(total, INT32_MAX);
  EXPECT_LE(*std::max_element(plug.pieces.begin(), plug.pieces.end()),
            IPlugCLAP::kMaxPreparedBlock);

  plug.pieces.clear();
  plug.Deactivate();
  ASSERT_TRUE(plug.Activate(48000.0, 1, 4096) && plug.StartProcessing());
  // 4097 is one frame past the new maximum; UINT32_MAX is above any int.
  for (uint32_t frames : {4097u, UINT32_MAX}) {
    process.framesCount = frames;
    EXPECT_EQ(plug.Process(process), clap::kProcessError) << frames;
  }
  // Refused before any piece reaches the plug-in.
  EXPECT_TRUE(plug.pieces.empty());
}

TEST_F(ClapLayer, ProcessingNeedsActivation) {
  Block<float> block(16);
  // A block is refused before activation.
  EXPECT_EQ(plug.Process(block.process), clap::kProcessError);
  EXPECT_FALSE(plug.Activate(0.0, 1, 16));
  EXPECT_FALSE(plug.Activate(7999.0, 1, 16)); // the processor's rates: 8 to 384 kHz
  EXPECT_FALSE(plug.Activate(384001.0, 1, 16));
  // A minimum of 32 frames above a maximum of 16 is refused.
  EXPECT_FALSE(plug.Activate(48000.0, 32, 16));
  // Refused while inactive.
  EXPECT_FALSE(plug.StartProcessing());
  // A minimum equal to the maximum is accepted.
  ASSERT_TRUE(plug.Activate(48000.0, 16, 16));
  EXPECT_FALSE(plug.Activate(48000.0, 16, 16)); // already active
}

// --- Edits from the plug-in side ---

TEST_F(ClapLayer, EditorGesturesReachTheHostThroughAFlush) {
  // Inactive: the host flushes at once (as the reference host does).
  plug.BeginInformHostOfParamChangeFromUI(ClapTestPlug::kFreq);
  // Two values inside one gesture. With no block, they are stamped at time 0.
  plug.SetParameterFromEditor(ClapTestPlug::kFreq, plug.GetParam(3)->NormalizeValue(2000.0), true);
  plug.SetParameterFromEditor(ClapTestPlug::kFreq, plug.GetParam(3)->NormalizeValue(2500.0), true);
  plug.EndInformHostOfParamChangeFromUI(ClapTestPlug::kFreq);
  // A change outside a gesture comes as a complete edit.
  plug.SetParameterFromEditor(ClapTestPlug::kMode, plug.GetParam(1)->NormalizeValue(2.0), true);
  // The gesture's two values come in order between "begin 3" and "end 3"; then Mode's plain 2 is
  // wrapped in its own begin and end.
  EXPECT_EQ(host.events, (std::vector<std::string>{"begin 3", "value 3 2000 @0", "value 3 2500 @0",
                                                   "end 3", "begin 1", "value 1 2 @0", "end 1"}));
  EXPECT_GE(host.flushRequests, 1);
}

TEST_F(ClapLayer, EditsWaitForTheNextBlockWhileActive) {
  ASSERT_TRUE(Activate());
  plug.SetParameterFromEditor(ClapTestPlug::kGain, plug.GetParam(0)->NormalizeValue(0.5), true);
  EXPECT_TRUE(host.events.empty()); // active: no flush inside request_flush
  // Exactly one request, for the Gain edit.
  EXPECT_EQ(host.flushRequests, 1);

  // The handler's own edit while a host event is applied goes out at that sample.
  plug.onChange = [this](int index, ParamSource source) {
    // Filtered to the host's Mode edit, so the Locked edit this handler makes does not trigger it
    // again.
    if (index == ClapTestPlug::kMode && source == kHost)
      plug.SetParameterFromEditor(ClapTestPlug::kLocked, plug.GetParam(2)->NormalizeValue(5.0),
                                  false);
  };
  InList in;
  in.events = {ValueEvent(1, 1.0, 40)};
  Block<float> block(128);
  clap::OutputEvents out = host.OutList();
  block.process.inEvents = &in.list;
  block.process.outEvents = &out;
  ASSERT_EQ(plug.Process(block.process), clap::kProcessContinue);
  // The waiting Gain edit goes out first at 0, then the handler's Locked edit at 40, the sample of
  // the event that caused it.
  EXPECT_EQ(host.events, (std::vector<std::string>{"begin 0", "value 0 0.5 @0", "end 0", "begin 2",
                                                   "value 2 5 @40", "end 2"}));
  // No flush is asked for from inside the block.
  EXPECT_EQ(host.flushRequests, 1);
}

TEST_F(ClapLayer, EditsAListRefusesWaitForTheNextCall) {
  ASSERT_TRUE(Activate());
  plug.onChange = [this](int index, ParamSource source) {
    if (index == ClapTestPlug::kMode && source == kHost)
      plug.SetParameterFromEditor(ClapTestPlug::kLocked, plug.GetParam(2)->NormalizeValue(6.0),
                                  false);
  };
  InList in;
  in.events = {ValueEvent(1, 2.0, 3)};
  Block<float> block(16);
  int refused = 0;
  // Refuses every push and counts the attempts.
  clap::OutputEvents full{&refused, [](const clap::OutputEvents* l, const clap::EventHeader*) {
                            ++*static_cast<int*>(l->ctx);
                            return false;
                          }};
  block.process.inEvents = &in.list;
  block.process.outEvents = &full;
  ASSERT_EQ(plug.Process(block.process), clap::kProcessContinue);
  // The layer did try to push during the block.
  EXPECT_GT(refused, 0);
  clap::OutputEvents out = host.OutList();
  Block<float> next(16);
  // The next block has no input events; the refused edit is delivered here, at sample 0.
  next.process.outEvents = &out;
  ASSERT_EQ(plug.Process(next.process), clap::kProcessContinue);
  EXPECT_EQ(host.events, (std::vector<std::string>{"begin 2", "value 2 6 @0", "end 2"}));
}

TEST_F(ClapLayer, FlushAppliesHostEventsWithoutAudio) {
  InList in;
  // Freq 5000 and bypass on, both at time 0, with the plug-in never activated.
  in.events = {ValueEvent(3, 5000.0, 0), ValueEvent(4, 1.0, 0)};
  clap::OutputEvents out = host.OutList();
  Ext<clap::PluginParams>(plug, clap::kExtParams)->flush(plug.ClapPlugin(), &in.list, &out);
  EXPECT_NEAR(plug.GetParam(ClapTestPlug::kFreq)->Value(), 5000.0, 1e-6);
  EXPECT_TRUE(plug.GetBypassed());
  // No audio piece ran.
  EXPECT_TRUE(plug.pieces.empty());
}

TEST_F(ClapLayer, NoFlushIsAskedForOnTheAudioThread) {
  // The thread check reports the audio thread, not the main thread.
  host.audioThread = true;
  host.mainThread = false;
  // 0.25 is a normalized value; the other edits pass theirs through NormalizeValue.
  plug.SetParameterFromEditor(ClapTestPlug::kGain, 0.25, true);
  EXPECT_EQ(host.flushRequests, 0);
  // The edit waits for the next block.
  ASSERT_TRUE(host.events.empty());
  // Main thread again, so activation is allowed.
  host.mainThread = true;
  ASSERT_TRUE(Activate());
  Block<float> block(8);
  clap::OutputEvents out = host.OutList();
  block.process.outEvents = &out;
  plug.Process(block.process);
  // Begin, value and end for the edit that waited.
  EXPECT_EQ(host.events.size(), 3u);
}

// --- State ---

// Streams that move at most `piece` bytes a call and can fail after `failAfter` bytes.
struct Streams {
  std::vector<uint8_t> bytes;
  size_t position = 0;
  // The most a single call moves; 1 forces a byte-at-a-time transfer.
  uint64_t piece = 1;
  // Writes fail once this many bytes are stored, and reads fail once the position reaches it;
  // SIZE_MAX never fails.
  size_t failAfter = SIZE_MAX;

  clap::OStream Out() {
    return {this, [](const clap::OStream* s, const void* buffer, uint64_t size) -> int64_t {
              auto* self = static_cast<Streams*>(s->ctx);
              // Checked before writing, so a write that starts under the limit can cross it. With
              // piece 4 and failAfter 8, the third write fails after 8 bytes.
              if (self->bytes.size() >= self->failAfter) return -1;
              const uint64_t n = std::min(size, self->piece);
              const auto* b = static_cast<const uint8_t*>(buffer);
              self->bytes.insert(self->bytes.end(), b, b + n);
              return static_cast<int64_t>(n);
            }};
  }
  clap::IStream In() {
    return {this, [](const clap::IStream* s, void* buffer, uint64_t size) -> int64_t {
              auto* self = static_cast<Streams*>(s->ctx);
              if (self->position >= self->failAfter) return -1;
              // At the end n is 0 and 0 is returned, which marks the end of the stream.
              const uint64_t n =
                  std::min({size, self->piece, uint64_t(self->bytes.size() - self->position)});
              if (n > 0) std::memcpy(buffer, self->bytes.data() + self->position, n);
              self->position += n;
              return static_cast<int64_t>(n);
            }};
  }
};

TEST_F(ClapLayer, StateTravelsThroughStreamsOfAnyPieceSize) {
  plug.GetParam(ClapTestPlug::kFreq)->SetPlainValue(777.0);
  plug.GetParam(ClapTestPlug::kMode)->SetPlainValue(2.0);
  plug.SetBypassed(true);
  Streams saved;
  saved.piece = 3;
  clap::OStream out = saved.Out();
  ASSERT_TRUE(plug.SaveState(&out));
  // The chunk and the bypass word, as the VST 3 layer keeps them.
  ASSERT_EQ(saved.bytes.size(), 4u + 4u + 4u * 8u + 4u);

  // 1 and 5 split fields across calls; 1 << 20 takes all 44 bytes in one call.
  for (uint64_t piece : {uint64_t(1), uint64_t(5), uint64_t(1) << 20}) {
    SCOPED_TRACE(piece);
    ClapTestPlug target;
    ClapFakeHost targetHost;
    targetHost.Attach(target);
    ASSERT_TRUE(target.Init());
    Streams in;
    in.bytes = saved.bytes;
    in.piece = piece;
    clap::IStream stream = in.In();
    ASSERT_TRUE(target.LoadState(&stream));
    EXPECT_EQ(target.GetParam(ClapTestPlug::kFreq)->Value(), 777.0);
    EXPECT_EQ(target.GetParam(ClapTestPlug::kMode)->Value(), 2.0);
    EXPECT_TRUE(target.GetBypassed());
    // One values rescan per successful load.
    EXPECT_EQ(targetHost.valueRescans, 1);
  }

  Streams failing;
  failing.piece = 4;
  // The third write fails, partway through the chunk.
  failing.failAfter = 8;
  clap::OStream broken = failing.Out();
  EXPECT_FALSE(plug.SaveState(&broken));
}

TEST_F(ClapLayer, DamagedStateIsRefusedWithNothingChanged) {
  Streams saved;
  saved.piece = 64;
  clap::OStream out = saved.Out();
  // Saved with Gain 1.5 and then set to 0.25, so any partial load would show.
  plug.GetParam(ClapTestPlug::kGain)->SetPlainValue(1.5);
  ASSERT_TRUE(plug.SaveState(&out));
  plug.GetParam(ClapTestPlug::kGain)->SetPlainValue(0.25);

  struct Damage {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t failAfter;
  };
  std::vector<uint8_t> badTag = saved.bytes;
  badTag[0] = 'X';
  // The chunk is intact but the four-byte bypass word is dropped.
  const std::vector<uint8_t> noBypassWord(saved.bytes.begin(), saved.bytes.end() - 4);
  // 20 bytes: tag, count and one and a half values.
  const std::vector<uint8_t> cut(saved.bytes.begin(), saved.bytes.begin() + 20);
  std::vector<uint8_t> trailing = saved.bytes;
  trailing.insert(trailing.end(), 1000, uint8_t(0x5A));
  for (const Damage& d : std::vector<Damage>{{"wrong tag", badTag, SIZE_MAX},
                                             {"bytes after the bypass word", trailing, SIZE_MAX},
                                             {"no bypass word", noBypassWord, SIZE_MAX},
                                             {"cut short", cut, SIZE_MAX},
                                             {"empty", {}, SIZE_MAX},
                                             {"read error", saved.bytes, 12}}) {
    SCOPED_TRACE(d.name);
    Streams in;
    in.bytes = d.bytes;
    // An odd piece size, so reads straddle field boundaries.
    in.piece = 7;
    in.failAfter = d.failAfter;
    clap::IStream stream = in.In();
    plug.changes.clear();
    EXPECT_FALSE(plug.LoadState(&stream));
    // Neither the values, the bypass nor the change notifications move.
    EXPECT_EQ(plug.GetParam(ClapTestPlug::kGain)->Value(), 0.25);
    EXPECT_FALSE(plug.GetBypassed());
    EXPECT_TRUE(plug.changes.empty());
  }
  // No rescan is asked for after any refused load.
  EXPECT_EQ(host.valueRescans, 0);
}

// A stream far longer than any state (16 MB, a good state then junk) is
// refused after no more than the state limit and one piece were read.
TEST_F(ClapLayer, AStreamLongerThanAnyStateIsRefusedAfterTheLimit) {
  Streams saved;
  saved.piece = 64;
  clap::OStream out = saved.Out();
  ASSERT_TRUE(plug.SaveState(&out));
  plug.GetParam(ClapTestPlug::kGain)->SetPlainValue(0.25);
  LongStateStream source(saved.bytes);
  clap::IStream stream{&source, [](const clap::IStream* s, void* buffer, uint64_t size) {
                         return static_cast<LongStateStream*>(s->ctx)->Read(buffer, size);
                       }};
  EXPECT_FALSE(plug.LoadState(&stream));
  // Allows 4096 bytes beyond the limit for the read that crosses it.
  EXPECT_LE(source.BytesTaken(), uint64_t(kMaxStateBytes) + 4096);
  EXPECT_EQ(plug.GetParam(ClapTestPlug::kGain)->Value(), 0.25);
}

// --- Ports, latency, thread check ---

TEST_F(ClapLayer, PortsFollowTheChannelLayout) {
  // The default layout gives two input ports and five output ports.
  EXPECT_EQ(plug.AudioPortCount(true), 2u);
  EXPECT_EQ(plug.AudioPortCount(false), 5u);
  for (bool input : {true, false}) {
    for (uint32_t i = 0; i < plug.AudioPortCount(input); ++i) {
      SCOPED_TRACE(std::to_string(input) + " " + std::to_string(i));
      clap::AudioPortInfo info{};
      ASSERT_TRUE(plug.AudioPortInfo(i, input, info));
      EXPECT_EQ(info.id, i);
      EXPECT_EQ(info.channelCount, 2u);
      EXPECT_STREQ(info.portType, clap::kPortStereo);
      EXPECT_EQ(info.inPlacePair, clap::kInvalidId);
      // Only port 0 is main.
      EXPECT_EQ((info.flags & clap::kPortIsMain) != 0, i == 0);
      EXPECT_NE(info.flags & clap::kPortSupports64Bits, 0u);
      EXPECT_NE(info.name[0], '\0');
    }
  }
  clap::AudioPortInfo info{};
  // Input index 2 is past the two input ports.
  EXPECT_FALSE(plug.AudioPortInfo(2, true, info));
}

TEST_F(ClapLayer, SideChainAndExtraOutputsKeepTheirChannelIndices) {
  ASSERT_TRUE(plug.Activate(48000.0, 1, 64) && plug.StartProcessing());
  // Four input channels across the main and side-chain ports, and ten outputs for five stereo
  // ports.
  std::vector<std::vector<float>> in(4, std::vector<float>(16, 1.0f));
  std::vector<std::vector<float>> out(10, std::vector<float>(16, -1.0f));
  std::vector<float*> inPtrs, outPtrs;
  for (auto& c : in) inPtrs.push_back(c.data());
  for (auto& c : out) outPtrs.push_back(c.data());
  std::vector<clap::AudioBuffer> ins = {{inPtrs.data(), nullptr, 2, 0, 0},
                                        {inPtrs.data() + 2, nullptr, 2, 0, 0}};
  std::vector<clap::AudioBuffer> outs;
  // Each output's constantMask starts at 1, so the check below shows the layer cleared it.
  for (int p = 0; p < 5; ++p) outs.push_back({outPtrs.data() + 2 * p, nullptr, 2, 0, 1});
  clap::Process process{};
  process.framesCount = 16;
  process.audioInputs = ins.data();
  process.audioOutputs = outs.data();
  process.audioInputsCount = 2;
  process.audioOutputsCount = 5;
  ASSERT_EQ(plug.Process(process), clap::kProcessContinue);
  EXPECT_EQ(plug.lastInConnected, 4);
  EXPECT_EQ(plug.lastOutConnected, 10);
  // Channel 9 reads input 9 % 4 = 1, which is 1.0 at gain 1.
  EXPECT_EQ(out[9][15], 1.0f);
  EXPECT_EQ(outs[4].constantMask, 0u); // every sample written

  // Only the main ports: two of each connected.
  process.audioInputsCount = 1;
  // Only the first port in each direction.
  process.audioOutputsCount = 1;
  ASSERT_EQ(plug.Process(process), clap::kProcessContinue);
  EXPECT_EQ(plug.lastInConnected, 2);
  EXPECT_EQ(plug.lastOutConnected, 2);
}

TEST_F(ClapLayer, LatencyChangesAreToldDuringTheNextActivation) {
  ASSERT_TRUE(Activate());
  // While active, the change asks for a restart rather than sending a latency callback.
  plug.SetLatency(64);
  EXPECT_EQ(host.restarts, 1);
  EXPECT_EQ(host.latencyChanges, 0);
  plug.StopProcessing();
  plug.Deactivate();
  ASSERT_TRUE(plug.Activate(48000.0, 1, 512));
  // The host is told during the reactivation.
  EXPECT_EQ(host.latencyChanges, 1);
  const auto* latency = Ext<clap::PluginLatency>(plug, clap::kExtLatency);
  EXPECT_EQ(latency->get(plug.ClapPlugin()), 64u);
}

TEST_F(ClapLayer, CallsOffTheMainThreadAreRefusedAndLogged) {
  host.mainThread = false;
  // Each of these three refused calls writes one log line.
  EXPECT_FALSE(plug.Activate(48000.0, 1, 64));
  Streams s;
  clap::OStream out = s.Out();
  EXPECT_FALSE(plug.SaveState(&out));
  EXPECT_FALSE(plug.GuiCreate(clap::kWindowApiNative, false));
  EXPECT_EQ(host.logs.size(), 3u);
  host.mainThread = true;
  EXPECT_TRUE(plug.Activate(48000.0, 1, 64));
}

TEST_F(ClapLayer, IdleTimerRunsOnTheHostsTimer) {
  // Registered by the first main-thread call after init, not by init.
  EXPECT_TRUE(host.timerPeriods.empty());
  // Two calls register only one timer.
  plug.OnMainThread();
  plug.OnMainThread();
  ASSERT_EQ(host.timerPeriods.size(), 1u);
  EXPECT_EQ(host.timerPeriods[0], static_cast<uint32_t>(IdleTimer::kPeriodMs));
  plug.OnTimer(0);
  plug.OnTimer(0);
  EXPECT_EQ(plug.idleTicks, 2);
  // kInvalidId is not the idle timer's id and is ignored.
  plug.OnTimer(clap::kInvalidId);
  EXPECT_EQ(plug.idleTicks, 2);
  plug.Teardown();
  EXPECT_EQ(host.timerPeriods[0], 0u); // unregistered
}

// --- The editor's size calls (the window itself is tested through the host tool) ---

TEST_F(ClapLayer, WithoutAnEditorThereIsNoGuiExtension) {
  // The test plug-in gives no make-graphics function.
  EXPECT_EQ(plug.GetExtension(clap::kExtGui), nullptr);
  // Without an editor there is no descriptor extension either.
  EXPECT_EQ(plug.GetExtension(clap::kExtPosixFdSupport), nullptr);
  // The idle timer needs none.
  EXPECT_NE(plug.GetExtension(clap::kExtTimerSupport), nullptr);
  EXPECT_NE(plug.GetExtension(clap::kExtParams), nullptr);
}

TEST(ClapEditor, SizeCallsFollowTheEditor) {
  ScopedDataHome data;
  VANTOnogpu plug{InstanceInfo{}};
  ClapFakeHost host;
  host.Attach(plug);
  ASSERT_TRUE(plug.Init());
  const auto* gui = static_cast<const clap::PluginGui*>(plug.GetExtension(clap::kExtGui));
  if (!PlatformHasEditorWindow()) {
    EXPECT_EQ(gui, nullptr) << "no editor is offered where it cannot be shown";
    return;
  }
  ASSERT_NE(gui, nullptr);
  const clap::Plugin* p = plug.ClapPlugin();
  EXPECT_TRUE(gui->isApiSupported(p, clap::kWindowApiNative, false));
  // Floating windows are refused.
  EXPECT_FALSE(gui->isApiSupported(p, clap::kWindowApiNative, true));
  EXPECT_FALSE(gui->isApiSupported(p, "wayland", false));
  uint32_t w = 0, h = 0;
  EXPECT_FALSE(gui->getSize(p, &w, &h)); // before create
  EXPECT_FALSE(gui->create(p, "wayland", false));
  ASSERT_TRUE(gui->create(p, clap::kWindowApiNative, false));
  // A second create is refused while the first editor exists.
  EXPECT_FALSE(gui->create(p, clap::kWindowApiNative, false)); // once
  ASSERT_TRUE(gui->getSize(p, &w, &h));
  EXPECT_EQ(w, 548u);
  EXPECT_EQ(h, 520u);
  // As for VST 3, the configuration decides whether a host may resize the
  // editor (this plug-in's does not): every proposal gives the editor's own size.
  EXPECT_FALSE(gui->canResize(p));
  clap::GuiResizeHints hints{};
  ASSERT_TRUE(gui->getResizeHints(p, &hints));
  EXPECT_FALSE(hints.canResizeHorizontally);
  EXPECT_FALSE(hints.canResizeVertically);
  // The proposals 100×75, 548×411 and 2400×1800 all come back as 548×520.
  for (uint32_t width : {100u, 548u, 2400u}) {
    uint32_t aw = width, ah = width * 3 / 4;
    ASSERT_TRUE(gui->adjustSize(p, &aw, &ah));
    EXPECT_EQ(aw, 548u) << width;
    EXPECT_EQ(ah, 520u) << width;
  }
  // Accepted only at the editor's own size.
  EXPECT_TRUE(gui->setSize(p, 548, 520));
  EXPECT_FALSE(gui->setSize(p, 900, 600));
  // A window id of 0 is no window; another API is not taken.
  clap::Window window{};
  // A non-zero id under an unsupported API.
  window.api = "wayland";
  window.x11 = 1;
  EXPECT_FALSE(gui->setParent(p, &window));
  window.api = clap::kWindowApiNative;
  // A supported API with id 0.
  window.x11 = 0;
  EXPECT_FALSE(gui->setParent(p, &window));
  EXPECT_FALSE(gui->setScale(p, 2.0)); // the editor keeps its own scale ("GUI Scale")
  gui->destroy(p);
  // After destroy, size is refused as it was before create.
  EXPECT_FALSE(gui->getSize(p, &w, &h));
  plug.Teardown();
}

TEST(ClapHeadlessEditorExtension, IsAnsweredUnderOurOwnIdentifier) {
  ClapTestPlug plug;
  const auto* ext =
      static_cast<const clap::PluginHeadlessEditor*>(plug.GetExtension(clap::kExtHeadlessEditor));
  ASSERT_NE(ext, nullptr);
  EXPECT_FALSE(ext->perform(plug.ClapPlugin(), nullptr)); // a missing request is refused
  // An extension the plug-in lacks returns null.
  EXPECT_EQ(plug.GetExtension("clap.note-ports"), nullptr);
}

} // namespace
