/*
 * Keeps the bytes in a vector that only grows at the end. Appends go through Reserve, which
 * enlarges the capacity geometrically in whole growth steps. Every positioned read or overwrite
 * checks its range in 64-bit arithmetic, so a large pos plus size cannot wrap past the int limit.
 */
#include "framework/ByteBlock.h"

#include <algorithm>
#include <limits>

void ByteBlock::Reserve(size_t needed) {
  if (needed <= bytes.capacity()) return;
  // At least twice the old capacity, so that appending n bytes piece by piece
  // copies O(n) bytes in all; in whole growth steps.
  const size_t step = static_cast<size_t>(growth);
  // With capacity 4096, a step of 4096 and 4100 bytes needed, the target is 8192 and it is already
  // a whole step; from capacity 0 with 10 needed it rounds up to 4096.
  const size_t target = std::max(needed, 2 * bytes.capacity());
  bytes.reserve(((target + step - 1) / step) * step);
}

void ByteBlock::Resize(int newSize) {
  // A negative size empties the block.
  if (newSize < 0) newSize = 0;
  Reserve(static_cast<size_t>(newSize));
  bytes.resize(static_cast<size_t>(newSize));
}

int ByteBlock::PutBytes(const void* data, int size) {
  if (size <= 0 || data == nullptr) return Size();
  // The size stays within int32 so Size() can always report it; an append that would pass that is
  // dropped and the old size returned.
  if (static_cast<int64_t>(bytes.size()) + size > std::numeric_limits<int32_t>::max())
    return Size();
  Reserve(bytes.size() + static_cast<size_t>(size));
  const uint8_t* src = static_cast<const uint8_t*>(data);
  bytes.insert(bytes.end(), src, src + size);
  return Size();
}

int ByteBlock::PutStr(const std::string& text) {
  // "ab" appends the count 2 as four bytes, then 'a' and 'b': six bytes in all.
  int32_t count = static_cast<int32_t>(text.size());
  Put(count);
  return PutBytes(text.data(), count);
}

int ByteBlock::GetBytes(void* dest, int size, int pos) const {
  if (pos < 0 || size < 0 || static_cast<int64_t>(pos) + size > Size()) return -1;
  if (size > 0) std::memcpy(dest, bytes.data() + pos, static_cast<size_t>(size));
  return pos + size;
}

int ByteBlock::GetStr(std::string& text, int pos) const {
  int32_t count = 0;
  int next = Get(&count, pos);
  if (next < 0) return -1;
  int64_t end = static_cast<int64_t>(next) + count;
  // When the count runs past the end, the text is cleared but end is still returned, so the caller
  // sees a position beyond Size().
  if (count > 0 && end <= Size()) {
    text.assign(reinterpret_cast<const char*>(bytes.data() + next), static_cast<size_t>(count));
  } else {
    text.clear();
  }
  if (end > std::numeric_limits<int32_t>::max() || end < std::numeric_limits<int32_t>::min())
    return -1;
  return static_cast<int>(end);
}

bool ByteBlock::SetBytes(int pos, const void* data, int size) {
  if (pos < 0 || size < 0 || static_cast<int64_t>(pos) + size > Size()) return false;
  std::memcpy(bytes.data() + pos, data, static_cast<size_t>(size));
  return true;
}
