/*
 * Checks the state chunk that wraps the plug-in's XML parameter text in a RIFF-style header. It
 * covers the byte layout SerializeStateChunk writes, the position UnserializeStateChunk returns
 * for a good chunk, a bad header or a refused text, and whether StateChunkEnd agrees with that
 * position. Each fixture plugin starts at its defaults and records every OnParamChange, so
 * ExpectUntouched can show that a refused chunk changed neither values nor reports. Saved chunks
 * come from a second instance holding other values, so a successful restore shows up in Values().
 */
#include "state/StateChunk.h"

#include "state/IXMLParameters.h"
#include "state/StateTestPlugin.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// A failed read records a test failure and returns 0 rather than aborting the test.
int32_t IntAt(const ByteBlock& block, int pos) {
  int32_t value = 0;
  EXPECT_GE(block.Get(&value, pos), 0) << "no int32 at " << pos;
  return value;
}

// Reads four bytes as a string, so tags compare as text.
std::string TagAt(const ByteBlock& block, int pos) {
  char tag[4] = {};
  EXPECT_GE(block.GetBytes(tag, 4, pos), 0);
  return std::string(tag, 4);
}

ByteBlock BlockOf(const std::string& bytes) {
  ByteBlock block;
  block.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
  return block;
}

// Copies from offset from to the block's end; from must not exceed Size().
std::string BytesOf(const ByteBlock& block, int from = 0) {
  return std::string(reinterpret_cast<const char*>(block.GetData()) + from,
                     static_cast<size_t>(block.Size() - from));
}

// The XML text the writer puts into the chunk for the plug-in's current state.
std::string CurrentText(const StateTestPlugin& plugin) {
  ByteBlock text;
  EXPECT_TRUE(SerializeParams2XMLString(plugin, text));
  // The writer puts a 32-bit byte count before the text, and this skips it so the result is the
  // bare text.
  return BytesOf(text, 4);
}

class StateChunkTest : public ::testing::Test {
protected:
  StateTestPlugin plugin;

  // A valid chunk of the values 6 dB, mode 3, switch on, 1234.5 Hz, after a
  // prefix of prefixSize bytes.
  ByteBlock SavedChunk(int prefixSize) {
    // A separate instance, so the fixture's plugin still holds its defaults when it restores this
    // chunk.
    StateTestPlugin source;
    source.SetValues(6.0, 3, 1, 1234.5);
    ByteBlock block;
    // Filler bytes let tests check that the chunk is appended after existing content and can be
    // read from an offset.
    for (int i = 0; i < prefixSize; ++i) block.Put(uint8_t{0xAA});
    EXPECT_TRUE(source.SerializeStateChunk(block));
    return block;
  }

  void ExpectUntouched() {
    // The constructor's defaults are gain 0, mode 1, switch 0 and freq 200, with no reports made.
    EXPECT_EQ(plugin.Values(), (std::vector<double>{0.0, 1.0, 0.0, 200.0}));
    EXPECT_TRUE(plugin.changes.empty());
  }
};

TEST_F(StateChunkTest, LayoutForOddAndEvenTextLengths) {
  // Preset names one character apart give texts of both parities.
  bool sawOdd = false;
  bool sawEven = false;
  for (const char* name : {"x", "xy"}) {
    SCOPED_TRACE(name);
    plugin.GetPreset(0)->SetName(name);
    const std::string text = CurrentText(plugin);
    const int n = static_cast<int>(text.size());
    // pad is 1 for an odd text length, which keeps the whole chunk an even size.
    const int pad = n % 2;
    (pad ? sawOdd : sawEven) = true;

    ByteBlock chunk;
    ASSERT_TRUE(plugin.SerializeStateChunk(chunk));
    // The header is 32 bytes: RIFF tag, outer size, outer version, outer tag, inner tag, inner
    // size, inner version and text length. For n = 101 the chunk is 32 + 101 + 1 = 134 bytes.
    ASSERT_EQ(chunk.Size(), 32 + n + pad);
    EXPECT_EQ(TagAt(chunk, 0), "RIFF");
    // The outer size counts everything after its own 8-byte prefix, pad included: 134 - 8 = 126 =
    // 24 + 101 + 1.
    EXPECT_EQ(IntAt(chunk, 4), 24 + n + pad);
    EXPECT_EQ(IntAt(chunk, 4) % 2, 0);
    EXPECT_EQ(IntAt(chunk, 8), 1);
    EXPECT_EQ(TagAt(chunk, 12), "MTCM");
    EXPECT_EQ(TagAt(chunk, 16), "MTCS");
    // The inner size covers the version, the length field and the text, but not the pad byte.
    EXPECT_EQ(IntAt(chunk, 20), 8 + n);
    EXPECT_EQ(IntAt(chunk, 24), 1);
    EXPECT_EQ(IntAt(chunk, 28), n);
    EXPECT_EQ(BytesOf(chunk, 32).substr(0, static_cast<size_t>(n)), text);
    if (pad) {
      EXPECT_EQ(chunk.GetData()[32 + n], 0);
    }
    // The tags are the ASCII letters in reading order.
    EXPECT_EQ(std::memcmp(chunk.GetData(), "\x52\x49\x46\x46", 4), 0);
  }
  EXPECT_TRUE(sawOdd && sawEven);
}

TEST_F(StateChunkTest, ChunkAfterExistingBytesKeepsRelativeLayout) {
  const ByteBlock fresh = SavedChunk(0);
  const ByteBlock prefixed = SavedChunk(8);
  ASSERT_EQ(prefixed.Size(), 8 + fresh.Size());
  EXPECT_EQ(BytesOf(prefixed).substr(0, 8), std::string(8, '\xAA'));
  EXPECT_EQ(BytesOf(prefixed, 8), BytesOf(fresh));

  // The outer size sits 4 bytes into the chunk, and here the chunk starts at 8.
  const int outer = IntAt(prefixed, 12);
  // The reader returns start + 8 + outer size, which is the first byte after the chunk.
  EXPECT_EQ(plugin.UnserializeStateChunk(prefixed, 8), 8 + 8 + outer);
  EXPECT_EQ(8 + 8 + outer, prefixed.Size());
}

TEST_F(StateChunkTest, RestoreSetsEveryValueThenReportsEachOnceAsPreset) {
  ByteBlock chunk = SavedChunk(0);
  chunk.Put(int32_t{1}); // a host's word after the chunk is not read
  plugin.GetPreset(0)->SetName("before");

  // Only the chunk is consumed, so the returned position stops 4 bytes before the block's end.
  EXPECT_EQ(plugin.UnserializeStateChunk(chunk, 0), chunk.Size() - 4);
  EXPECT_EQ(plugin.Values(), (std::vector<double>{6.0, 3.0, 1.0, 1234.5}));
  // Each parameter is reported once, in index order, with the preset-recall source.
  ASSERT_EQ(plugin.changes.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(plugin.changes[static_cast<size_t>(i)].first, i);
    EXPECT_EQ(plugin.changes[static_cast<size_t>(i)].second, kPresetRecall);
  }
  // The restore reports with sample offset -1.
  EXPECT_EQ(plugin.lastSampleOffset, -1);
  EXPECT_EQ(plugin.GetPreset(0)->name, "empty"); // the saving instance's slot-0 name
}

// One way to damage a chunk, paired with the position the reader must return for it.
struct HeaderCase {
  const char* what;
  int keepBytes;   // the chunk cut to this many bytes (-1: whole)
  int patchAt;     // offset of a 4-byte patch (-1: none)
  const char* tag; // the patch as four letters, or null for patchValue
  int32_t patchValue;
  int expected; // position relative to the start, or kMinusOne
};
// Marks an expected -1, because the start offset must not be added to it; no case reaches so large
// a position.
constexpr int kMinusOne = 1 << 30;

class StateChunkHeaderTest : public StateChunkTest,
                             public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(StateChunkHeaderTest, FailedCheckReturnsItsPositionAndChangesNothing) {
  const HeaderCase& c = GetParam();
  for (const int start : {0, 8}) {
    SCOPED_TRACE(start);
    ByteBlock chunk = SavedChunk(start);
    if (c.patchAt >= 0) {
      if (c.tag)
        chunk.SetBytes(start + c.patchAt, c.tag, 4);
      else
        chunk.Set(start + c.patchAt, c.patchValue);
    }
    if (c.keepBytes >= 0) chunk.Resize(start + c.keepBytes);

    // Table positions are relative, so each run shifts them by its start, while -1 stays as it is.
    const int expected = c.expected == kMinusOne ? -1 : start + c.expected;
    EXPECT_EQ(plugin.UnserializeStateChunk(chunk, start), expected);
    EXPECT_EQ(StateChunkEnd(chunk, start), std::nullopt) << "the layers refuse it";
    ExpectUntouched();
  }
}

// The table shows a pattern. A wrong or cut-off tag returns the tag's own offset, and a wrong
// outer version returns the offset of the outer tag after it. A bad inner size or version returns
// the text-length field at 28, and a number cut off mid-read returns -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, StateChunkHeaderTest,
    ::testing::Values(HeaderCase{"not RIFF", -1, 0, "RIFX", 0, 0},
                      HeaderCase{"only RIFF", 4, -1, nullptr, 0, kMinusOne},
                      HeaderCase{"ends in outer version", 10, -1, nullptr, 0, kMinusOne},
                      HeaderCase{"outer version 2", -1, 8, nullptr, 2, 12},
                      HeaderCase{"outer tag", -1, 12, "MTCX", 0, 12},
                      HeaderCase{"ends before outer tag", 12, -1, nullptr, 0, 12},
                      HeaderCase{"inner tag", -1, 16, "ABCD", 0, 16},
                      HeaderCase{"ends in inner tag", 18, -1, nullptr, 0, 16},
                      HeaderCase{"ends before inner size", 20, -1, nullptr, 0, kMinusOne},
                      HeaderCase{"ends in inner version", 26, -1, nullptr, 0, kMinusOne},
                      HeaderCase{"inner size 0", -1, 20, nullptr, 0, 28},
                      HeaderCase{"inner version 0", -1, 24, nullptr, 0, 28}),
    [](const auto& info) {
      // Parameter names in gtest allow only letters, digits and underscores, so every other
      // character becomes an underscore.
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(StateChunkTest, EmptyBlockReturnsTheStartPosition) {
  const ByteBlock empty;
  // An empty block gives back the start unchanged, even a start past the end; a negative start on
  // a short block comes back too.
  EXPECT_EQ(plugin.UnserializeStateChunk(empty, 0), 0);
  EXPECT_EQ(plugin.UnserializeStateChunk(empty, 7), 7);
  EXPECT_EQ(plugin.UnserializeStateChunk(BlockOf("RIFF"), -1), -1);
  ExpectUntouched();
}

TEST_F(StateChunkTest, RejectedTextStillReturnsTheEndFromTheOuterSize) {
  // A text length that runs past the end.
  ByteBlock truncated = SavedChunk(0);
  const int outer = IntAt(truncated, 4);
  // A text length equal to the whole chunk size runs past the end of the bytes after the 32-byte
  // header.
  truncated.Set(28, int32_t{truncated.Size()});
  // The text is refused, but the end still comes from the outer size, so a caller can step over
  // the chunk.
  EXPECT_EQ(plugin.UnserializeStateChunk(truncated, 0), 8 + outer);
  ExpectUntouched();

  // A text of another plug-in.
  StateTestPlugin other([] {
    PluginConfig config = StateTestPlugin::Config();
    config.pluginName = "VANTOnogpX";
    return config;
  }());
  other.SetValues(6.0, 3, 1, 1234.5);
  ByteBlock foreign;
  ASSERT_TRUE(other.SerializeStateChunk(foreign));
  // A chunk from another plug-in name is well formed, so the reader returns its full size yet
  // applies nothing.
  EXPECT_EQ(plugin.UnserializeStateChunk(foreign, 0), foreign.Size());
  ExpectUntouched();
}

TEST_F(StateChunkTest, EndPositionFollowsTheStoredOuterSize) {
  ByteBlock chunk = SavedChunk(0);
  EXPECT_EQ(StateChunkEnd(chunk, 0), chunk.Size());
  chunk.Set(4, int32_t{1000}); // larger than the chunk: not compared
  // With an outer size of 1000 the returned end is 1008 even though the block is far shorter, and
  // the values still load.
  EXPECT_EQ(plugin.UnserializeStateChunk(chunk, 0), 8 + 1000);
  EXPECT_EQ(plugin.Values()[3], 1234.5);

  chunk.Set(4, int32_t{1001}); // an odd outer size counts its pad byte
  // An odd outer size is rounded up: 8 + 1001 + 1 = 1010, matching the even layout the writer
  // keeps.
  EXPECT_EQ(plugin.UnserializeStateChunk(chunk, 0), 8 + 1001 + 1);
  EXPECT_EQ(StateChunkEnd(chunk, 0), 8 + 1001 + 1) << "the check finds the reader's end";

  chunk.Set(4, int32_t{0x7FFFFFFF}); // wraps like the int32 it is, without overflow
  // 8 + 0x7FFFFFFF + 1 gives 0x80000008, which is negative as an int; the expected value is formed
  // by the same cast.
  EXPECT_EQ(plugin.UnserializeStateChunk(chunk, 0), static_cast<int>(0x80000008u));
}

TEST_F(StateChunkTest, RestoreFilterLimitsTheValuesButNotTheReport) {
  const ByteBlock chunk = SavedChunk(0);
  // Lists the switch alone, at index 2; the entry whose second field is -1 ends the list.
  const ParamFilterEntry switchOnly[] = {{"kSwitch", 2, 2, "%.1lf"}, {nullptr, -1, 0, nullptr}};
  // A second field of -2 selects parameters by their filter flag, as the expected values below
  // show.
  const ParamFilterEntry byFlag[] = {{nullptr, -2, 0, nullptr}, {nullptr, -1, 0, nullptr}};
  struct {
    const ParamFilterEntry* list;
    std::vector<double> expected;
  } cases[] = {
      {switchOnly, {0.0, 1.0, 1.0, 200.0}},
      {byFlag, {6.0, 3.0, 1.0, 1234.5}}, // every parameter carries the filter flag
      {nullptr, {0.0, 1.0, 0.0, 200.0}}, // an absent list admits none
  };
  for (const auto& c : cases) {
    StateTestPlugin target;
    target.useStateRestoreFilter = true;
    target.stateRestoreFilter = c.list;
    EXPECT_EQ(target.UnserializeStateChunk(chunk, 0), chunk.Size());
    EXPECT_EQ(target.Values(), c.expected);
    // All four parameters are reported even when the filter left some values unchanged, and the
    // end position is the same in every case.
    EXPECT_EQ(target.changes.size(), 4u);
  }
}

TEST_F(StateChunkTest, TextEndingInUtf8LeadBytesIsRejectedInsideItsBuffer) {
  // Found by fuzzing: a text cut inside a run of UTF-8 lead bytes made the XML
  // parser step over the text's end (caught by AddressSanitizer builds).
  std::ifstream in(std::string(VANTO_TEST_DATA) + "/state/tinyxml-lead-byte-overrun.chunk",
                   std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The size check catches a missing or changed data file before the chunk is read.
  ASSERT_EQ(bytes.size(), 2349u);
  const ByteBlock chunk = BlockOf(bytes);
  // The reader refuses the text but still returns the end taken from the outer size.
  EXPECT_EQ(plugin.UnserializeStateChunk(chunk, 0), 8 + IntAt(chunk, 4));
  ExpectUntouched();
}

} // namespace
