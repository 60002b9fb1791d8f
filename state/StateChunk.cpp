/*
 * Writes and reads the plug-in's state chunk. The writer appends the header with both sizes 0,
 * lets the XML text writer append the count and the text, and then fills in the inner size and
 * then the outer size. Reading runs one shared header check. The reader applies the text only when
 * that check passes, and both the reader and the end query report the position the check gives.
 */
#include "state/StateChunk.h"

#include "framework/IPluginBase.h"
#include "state/IXMLParameters.h"

#include <cstdint>
#include <cstring>

namespace {

using namespace StateChunkLayout;

bool PutTag(ByteBlock& chunk, const char (&tag)[5]) {
  return chunk.PutBytes(tag, 4) > 0;
}

bool PutInt(ByteBlock& chunk, int32_t value) {
  return chunk.Put(value) > 0;
}

bool TagAt(const ByteBlock& chunk, int pos, const char (&tag)[5]) {
  char bytes[4];
  return chunk.GetBytes(bytes, 4, pos) >= 0 && std::memcmp(bytes, tag, 4) == 0;
}

// Writes a level's size at sizePos (counted from the field after it) and pads
// an odd size with one byte.
void CloseLevel(ByteBlock& chunk, int sizePos) {
  // The size counts from after its own field. For a 5-byte text the inner size gets (32 + 5) - 24
  // = 13, which is odd, so a pad byte follows. The outer size then gets 38 - 8 = 30, and it stays
  // even for any text length.
  const int32_t size = chunk.Size() - (sizePos + 4);
  chunk.Set(sizePos, size);
  if (size % 2 != 0) chunk.Put(uint8_t{0});
}

} // namespace

bool AppendStateChunkHeader(ByteBlock& chunk) {
  // Each append runs before its result is and-ed with ok, so a failure does not skip the later
  // appends and every field keeps its offset.
  bool ok = PutTag(chunk, "RIFF");
  chunk.Put(int32_t{0});
  ok = PutInt(chunk, kVersion) && ok;
  ok = PutTag(chunk, "MTCM") && ok;
  ok = PutTag(chunk, "MTCS") && ok;
  chunk.Put(int32_t{0});
  ok = PutInt(chunk, kVersion) && ok;
  return ok;
}

void FinishStateChunk(ByteBlock& chunk, int start) {
  // The inner level closes first so that its pad byte is already counted when the outer size is
  // taken.
  CloseLevel(chunk, start + kInnerSizeOffset);
  CloseLevel(chunk, start + kOuterSizeOffset);
}

bool AppendStateChunk(const IPluginBase& plugin, ByteBlock& chunk) {
  const int start = chunk.Size();
  const bool headerOk = AppendStateChunkHeader(chunk);
  const bool textOk = SerializeParams2XMLString(plugin, chunk);
  FinishStateChunk(chunk, start);
  return headerOk && textOk;
}

namespace {

// What the header check found: whether the header passed, and the position the
// reader returns (the chunk's end when it passed).
struct HeaderCheck {
  bool passed;
  int position;
};

HeaderCheck CheckHeader(const ByteBlock& chunk, int start) {
  if (chunk.Size() == 0) return {false, start};
  if (!TagAt(chunk, start, "RIFF")) return {false, start};

  int32_t outerSize = 0;
  int32_t outerVersion = 0;
  if (chunk.Get(&outerSize, start + kOuterSizeOffset) < 0 ||
      chunk.Get(&outerVersion, start + kOuterVersionOffset) < 0)
    return {false, -1};
  if (outerVersion != kVersion) return {false, start + kOuterTagOffset};
  if (!TagAt(chunk, start + kOuterTagOffset, "MTCM")) return {false, start + kOuterTagOffset};
  if (!TagAt(chunk, start + kInnerTagOffset, "MTCS")) return {false, start + kInnerTagOffset};

  int32_t innerSize = 0;
  int32_t innerVersion = 0;
  if (chunk.Get(&innerSize, start + kInnerSizeOffset) < 0 ||
      chunk.Get(&innerVersion, start + kInnerVersionOffset) < 0)
    return {false, -1};
  if (innerSize == 0 || innerVersion != kVersion) return {false, start + kTextOffset};

  // The outer size is taken as stored; positions wrap like the int32 fields they
  // come from instead of overflowing.
  const uint32_t end = static_cast<uint32_t>(start) + 8u + static_cast<uint32_t>(outerSize) +
                       static_cast<uint32_t>(outerSize & 1);
  // Example: a chunk at 0 with outer size 30 ends at 38, and a stored odd size of 31 ends at 40,
  // as if it were padded.
  return {true, static_cast<int>(end)};
}

} // namespace

std::optional<int> StateChunkEnd(const ByteBlock& chunk, int start) {
  const HeaderCheck check = CheckHeader(chunk, start);
  if (!check.passed) return std::nullopt;
  return check.position;
}

int ApplyStateChunk(IPluginBase& plugin, const ByteBlock& chunk, int start, bool useFilter,
                    const ParamFilterEntry* filter) {
  const HeaderCheck check = CheckHeader(chunk, start);
  // The text starts at its count field. The text reader's result leaves the returned position
  // unchanged.
  if (check.passed)
    UnSerializeXMLString2Params(plugin, chunk, start + kTextOffset, useFilter, filter);
  return check.position;
}
