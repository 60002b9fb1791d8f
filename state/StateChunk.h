#pragma once

#include "state/ParamFilterEntry.h"

#include <optional>

class ByteBlock;
class IPluginBase;

// The plug-in's state as hosts store it and as every preset record holds it: a
// RIFF-style header around the XML parameter text. All integers are int32
// little-endian; offsets count from the chunk's first byte:
//   0 "RIFF"   4 outer size (bytes from 8 to the end, pad included; always even)
//   8 outer version 1   12 "MTCM"   16 "MTCS"
//  20 inner size (bytes from 24 to the end of the text, 8 + n)
//  24 inner version 1   28 n   32 the n bytes of the text
//  32 + n: one pad byte 0 when n is odd.
namespace StateChunkLayout {
constexpr int kOuterSizeOffset = 4;
constexpr int kOuterVersionOffset = 8;
constexpr int kOuterTagOffset = 12;
constexpr int kInnerTagOffset = 16;
constexpr int kInnerSizeOffset = 20;
constexpr int kInnerVersionOffset = 24;
constexpr int kTextOffset = 28;
constexpr int kVersion = 1;
} // namespace StateChunkLayout

// Appends the fixed fields up to the inner version, with both sizes left 0.
// Returns whether every value append (not the two size placeholders) left the
// block with a positive size.
bool AppendStateChunkHeader(ByteBlock& chunk);

// Writes both sizes of the chunk that starts at start and ends the block,
// appending the pad bytes that odd sizes need.
void FinishStateChunk(ByteBlock& chunk, int start);

// The state writer: appends one chunk of the live parameters at the block's
// end. True when the header appends and the XML text succeeded.
bool AppendStateChunk(const IPluginBase& plugin, ByteBlock& chunk);

// Checks the header of the chunk at start without applying anything. When it
// checks out, returns the position after the chunk as its outer size gives it;
// otherwise none, and the reader would change nothing.
std::optional<int> StateChunkEnd(const ByteBlock& chunk, int start);

// The state reader: checks the chunk at start and applies its text. Returns
// start for an empty block or a missing "RIFF", start + 12 for a wrong outer
// version or tag, start + 16 for a wrong inner tag, start + 28 for an inner size
// of 0 or a wrong inner version, -1 when the header runs past the end, and
// otherwise the position after the chunk as its outer size gives it, whatever
// the text held.
int ApplyStateChunk(IPluginBase& plugin, const ByteBlock& chunk, int start, bool useFilter,
                    const ParamFilterEntry* filter);
