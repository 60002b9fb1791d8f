#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The framework's growable byte array for state and presets. Values are stored
// little-endian; appends write at the end; positioned reads return the position
// after the value, or -1 when the value does not fit in the block.
class ByteBlock {
public:
  explicit ByteBlock(int growthStep = 4096) : growth(growthStep > 0 ? growthStep : 1) {}

  int Size() const { return static_cast<int>(bytes.size()); }
  const uint8_t* GetData() const { return bytes.data(); }
  uint8_t* GetData() { return bytes.data(); }
  void Clear() { bytes.clear(); }
  void Resize(int newSize);

  // Appends raw bytes; returns the new size.
  int PutBytes(const void* data, int size);
  // Appends a block's bytes; returns the new size.
  int PutBlock(const ByteBlock& other) { return PutBytes(other.GetData(), other.Size()); }
  // Appends an int32 byte count and the bytes (no terminator); returns the new size.
  int PutStr(const std::string& text);

  template <typename T> int Put(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    return PutBytes(&value, sizeof(T));
  }

  // Reads size bytes at pos; returns pos + size, or -1 (destination unchanged).
  int GetBytes(void* dest, int size, int pos) const;
  template <typename T> int Get(T* dest, int pos) const {
    static_assert(std::is_trivially_copyable_v<T>);
    return GetBytes(dest, sizeof(T), pos);
  }
  // Reads an int32 count and that many bytes. Returns pos + 4 + count (the text stays
  // empty when the bytes run past the end), or -1 when the count cannot be read.
  int GetStr(std::string& text, int pos) const;

  // Overwrites size bytes at pos when they lie inside the block; returns false otherwise.
  bool SetBytes(int pos, const void* data, int size);
  template <typename T> bool Set(int pos, const T& value) {
    return SetBytes(pos, &value, sizeof(T));
  }

  bool operator==(const ByteBlock& other) const { return bytes == other.bytes; }

private:
  void Reserve(size_t needed);

  std::vector<uint8_t> bytes;
  int growth;
};
