/*
 * Holds the plug-in's state as a growable byte vector with one read/write position. Reads, writes,
 * seeks and tell all share that position, so a caller that wrote the state rewinds before reading
 * it back.
 */
#include "tools/host/Vst3MemoryStream.h"

#include "tools/host/Vst3QueryAnswer.h"

#include <algorithm>
#include <cstring>

vst3::tresult Vst3MemoryStream::queryInterface(const vst3::TUID iid, void** obj) {
  return AnswerQuery<vst3::IBStream>(this, iid, obj);
}

vst3::tresult Vst3MemoryStream::read(void* buffer, int32_t numBytes, int32_t* numBytesRead) {
  if (numBytesRead != nullptr) *numBytesRead = 0;
  // numBytesRead is zeroed first, so a rejected call still reports nothing read.
  if (numBytes < 0 || (buffer == nullptr && numBytes > 0)) return vst3::kInvalidArgument;
  // A position past the end, which seek allows, clamps the available count to 0, so the read
  // copies nothing and still succeeds.
  int64_t available = std::max<int64_t>(0, static_cast<int64_t>(bytes.size()) - position);
  int32_t count = static_cast<int32_t>(std::min<int64_t>(numBytes, available));
  if (count > 0) std::memcpy(buffer, bytes.data() + position, static_cast<size_t>(count));
  position += count;
  if (numBytesRead != nullptr) *numBytesRead = count;
  return vst3::kResultOk;
}

vst3::tresult Vst3MemoryStream::write(void* buffer, int32_t numBytes, int32_t* numBytesWritten) {
  if (numBytesWritten != nullptr) *numBytesWritten = 0;
  if (numBytes < 0 || (buffer == nullptr && numBytes > 0)) return vst3::kInvalidArgument;
  size_t end = static_cast<size_t>(position) + static_cast<size_t>(numBytes);
  // Writing past the end grows the vector with zero bytes: with 4 bytes stored, seeking to 10 and
  // writing 2 leaves 12 bytes, and bytes 4 to 9 are zero.
  if (end > bytes.size()) bytes.resize(end);
  if (numBytes > 0) std::memcpy(bytes.data() + position, buffer, static_cast<size_t>(numBytes));
  position = static_cast<int64_t>(end);
  if (numBytesWritten != nullptr) *numBytesWritten = numBytes;
  return vst3::kResultOk;
}

vst3::tresult Vst3MemoryStream::seek(int64_t pos, int32_t mode, int64_t* result) {
  int64_t base = mode == kIBSeekSet   ? 0
                 : mode == kIBSeekCur ? position
                 : mode == kIBSeekEnd ? static_cast<int64_t>(bytes.size())
                                      : -1;
  // An unknown mode gives base -1 and is rejected, as is any target before 0; a target past the
  // end is accepted.
  if (base < 0 || base + pos < 0) return vst3::kInvalidArgument;
  position = base + pos;
  if (result != nullptr) *result = position;
  return vst3::kResultOk;
}

vst3::tresult Vst3MemoryStream::tell(int64_t* pos) {
  if (pos == nullptr) return vst3::kInvalidArgument;
  *pos = position;
  return vst3::kResultOk;
}
