#pragma once

#include "framework/ByteBlock.h"

#include <cstdint>
#include <functional>

class IPluginBase;
class IPlugProcessor;

// The state the VST 3 and CLAP builds keep: the plug-in's state chunk
// followed by an int32 bypass word (1 while the host bypass is on) and
// nothing after it, so that each build reads the other's states.

// No state of this plug-in comes near this size: a host's stream that holds
// more is refused without being read further.
constexpr int kMaxStateBytes = 1 << 20;

// Appends the state; false when the plug-in's chunk writer fails.
bool PutChunkWithBypass(const IPluginBase& plugin, bool bypassed, ByteBlock& state);

// One read of a host's stream into buffer, at most size bytes: the number of
// bytes read, 0 at the stream's end, negative for an error.
using HostStreamRead = std::function<int64_t(void* buffer, int64_t size)>;

// Reads a host's stream to its end, pieceSize bytes per read (in time linear
// in the bytes), and restores it when it is exactly one chunk that checks out
// followed by the bypass word: the chunk into the plug-in, the word into the
// host bypass. False, with nothing changed, on a read error, for a stream
// longer than kMaxStateBytes and for any other bytes.
bool RestoreChunkWithBypass(IPluginBase& plugin, IPlugProcessor& processor,
                            const HostStreamRead& read, int pieceSize);
