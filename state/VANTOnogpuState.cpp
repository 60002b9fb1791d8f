/*
 * Connects the plug-in's state hooks to the shared chunk writer, reader and header check;
 * restoring passes along the instance's own restore-filter settings.
 */
#include "core/VANTOnogpu.h"

#include "state/StateChunk.h"

bool VANTOnogpu::SerializeStateChunk(ByteBlock& chunk) const {
  return AppendStateChunk(*this, chunk);
}

int VANTOnogpu::UnserializeStateChunk(const ByteBlock& chunk, int startPos) {
  return ApplyStateChunk(*this, chunk, startPos, useStateRestoreFilter, stateRestoreFilter);
}

std::optional<int> VANTOnogpu::CheckStateChunk(const ByteBlock& chunk, int startPos) const {
  return StateChunkEnd(chunk, startPos);
}
