#pragma once

// A host's state stream of 16 MB that begins with a good state and goes on
// with junk, served piece by piece without being stored, counting the reads
// and the bytes the plug-in took. Past 2 MB it reports a read error, so that
// a reader without a limit ends early too (and the test shows how far it read).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

class LongStateStream {
public:
  static constexpr uint64_t kLength = uint64_t(16) << 20;
  static constexpr uint64_t kServedAtMost = uint64_t(2) << 20;

  explicit LongStateStream(std::vector<uint8_t> goodState) : head(std::move(goodState)) {}

  // Bytes read, 0 at the end, -1 for an error.
  int64_t Read(void* buffer, uint64_t size) {
    ++reads;
    if (position >= kServedAtMost) return -1;
    const uint64_t n = std::min(size, kLength - position);
    auto* out = static_cast<uint8_t*>(buffer);
    for (uint64_t i = 0; i < n; ++i)
      out[i] = position + i < head.size() ? head[position + i] : static_cast<uint8_t>(0xA5);
    position += n;
    return static_cast<int64_t>(n);
  }

  uint64_t BytesTaken() const { return position; }
  int reads = 0;

private:
  std::vector<uint8_t> head;
  uint64_t position = 0;
};
