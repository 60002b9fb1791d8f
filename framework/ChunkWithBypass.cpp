#include "framework/ChunkWithBypass.h"

#include "framework/IPlugProcessor.h"
#include "framework/IPluginBase.h"

#include <optional>
#include <vector>

namespace {

// Appends the whole stream to state; false on a read error or once the
// stream has given more than kMaxStateBytes.
bool ReadWholeStream(const HostStreamRead& read, int pieceSize, ByteBlock& state) {
  std::vector<uint8_t> piece(static_cast<size_t>(pieceSize > 0 ? pieceSize : 1));
  const int64_t wanted = static_cast<int64_t>(piece.size());
  for (;;) {
    const int64_t got = read(piece.data(), wanted);
    if (got == 0) return true;
    if (got < 0 || got > wanted) return false;
    if (state.Size() + got > kMaxStateBytes) return false;
    state.PutBytes(piece.data(), static_cast<int>(got));
  }
}

} // namespace

bool PutChunkWithBypass(const IPluginBase& plugin, bool bypassed, ByteBlock& state) {
  if (!plugin.SerializeStateChunk(state)) return false;
  const int32_t bypassWord = bypassed ? 1 : 0;
  state.Put(bypassWord);
  return true;
}

bool RestoreChunkWithBypass(IPluginBase& plugin, IPlugProcessor& processor,
                            const HostStreamRead& read, int pieceSize) {
  ByteBlock state;
  if (!ReadWholeStream(read, pieceSize, state)) return false;
  // A damaged state is refused before anything changes: the chunk's header
  // must check out and the bypass word must follow it and end the stream.
  const std::optional<int> end = plugin.CheckStateChunk(state, 0);
  int32_t bypassWord = 0;
  if (!end || state.Get(&bypassWord, *end) != state.Size()) return false;
  plugin.UnserializeStateChunk(state, 0);
  processor.SetBypassed(bypassWord != 0);
  return true;
}
