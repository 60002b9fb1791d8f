#pragma once

#include "framework/vst3/Vst3Component.h"

#include <atomic>
#include <cstdint>
#include <vector>

// A byte stream in memory through which the plug-in writes and reads its state.
// Owned by the host; references the plug-in takes never free it.
class Vst3MemoryStream final : public vst3::IBStream {
public:
  Vst3MemoryStream() = default;
  explicit Vst3MemoryStream(std::vector<uint8_t> content) : bytes(std::move(content)) {}

  const std::vector<uint8_t>& Bytes() const { return bytes; }
  void Rewind() { position = 0; }

  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override;
  uint32_t addRef() override { return ++refCount; }
  uint32_t release() override { return --refCount; }

  vst3::tresult read(void* buffer, int32_t numBytes, int32_t* numBytesRead) override;
  vst3::tresult write(void* buffer, int32_t numBytes, int32_t* numBytesWritten) override;
  vst3::tresult seek(int64_t pos, int32_t mode, int64_t* result) override;
  vst3::tresult tell(int64_t* pos) override;

private:
  std::vector<uint8_t> bytes;
  int64_t position = 0;
  std::atomic<uint32_t> refCount{1};
};
