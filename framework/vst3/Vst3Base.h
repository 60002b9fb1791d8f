#pragma once

// The VST 3 binary interface as x86_64 hosts on Linux and Windows see it:
// basic types, result codes, interface identifiers and the reference-counted
// base interface. Interfaces are classes of pure virtual methods in slot order
// with no virtual destructor (one would add two vtable slots and shift every
// method after it). On Windows the interfaces are COM's: COM's result codes
// and the GUID byte order of identifiers; x64 has one calling convention, so
// the methods are declared alike on both.

#include <cstdint>
#include <cstring>

namespace vst3 {

using tresult = int32_t;
using TBool = uint8_t;
using char8 = char;
using char16 = char16_t;
using TChar = char16_t;
using String128 = TChar[128];
using FIDString = const char8*;
using CString = const char8*;
using ParamID = uint32_t;
using ParamValue = double;
using SampleRate = double;
using Sample32 = float;
using Sample64 = double;
using TSamples = int64_t;
using MediaType = int32_t;
using BusDirection = int32_t;
using BusType = int32_t;
using IoMode = int32_t;
using UnitID = int32_t;
using SpeakerArrangement = uint64_t;

#if defined(_WIN32)
// COM's result codes (HRESULT values).
enum : tresult {
  kNoInterface = static_cast<tresult>(0x80004002),
  kResultOk = 0,
  kResultTrue = 0,
  kResultFalse = 1,
  kInvalidArgument = static_cast<tresult>(0x80070057),
  kNotImplemented = static_cast<tresult>(0x80004001),
  kInternalError = static_cast<tresult>(0x80004005),
  kNotInitialized = static_cast<tresult>(0x8000FFFF),
  kOutOfMemory = static_cast<tresult>(0x8007000E)
};
#else
// Result codes of the non-COM platforms (Linux and macOS).
enum : tresult {
  kNoInterface = -1,
  kResultOk = 0,
  kResultTrue = 0,
  kResultFalse = 1,
  kInvalidArgument = 2,
  kNotImplemented = 3,
  kInternalError = 4,
  kNotInitialized = 5,
  kOutOfMemory = 6
};
#endif

// A 16-byte interface or class identifier, written as four 32-bit words.
using TUID = char[16];

struct Tuid {
  char bytes[16];

  // Which byte of which word goes to each of the 16 places, as (word, shift).
  // Linux: every word most significant byte first. Windows: the GUID order,
  // the first word least significant byte first, the second word as two 16-bit
  // halves (upper half first) each least significant byte first, the last two
  // words most significant byte first.
  static constexpr Tuid FromWords(uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4) {
    Tuid id{};
    const uint32_t words[4] = {w1, w2, w3, w4};
#if defined(_WIN32)
    constexpr int kShift[8] = {0, 8, 16, 24, 16, 24, 0, 8};
#else
    constexpr int kShift[8] = {24, 16, 8, 0, 24, 16, 8, 0};
#endif
    for (int b = 0; b < 16; ++b) {
      const int shift = b < 8 ? kShift[b] : 24 - 8 * (b % 4);
      id.bytes[b] = static_cast<char>((words[b / 4] >> shift) & 0xFF);
    }
    return id;
  }

  // Compares with a host-supplied identifier; a null pointer matches nothing.
  bool Matches(const char* other) const {
    return other != nullptr && std::memcmp(bytes, other, sizeof bytes) == 0;
  }
};

class FUnknown {
public:
  static constexpr Tuid iid = Tuid::FromWords(0x00000000, 0x00000000, 0xC0000000, 0x00000046);

  // On success the object adds a reference and writes the interface pointer;
  // otherwise it writes null and returns kNoInterface.
  virtual tresult queryInterface(const TUID iid, void** obj) = 0;
  virtual uint32_t addRef() = 0;
  virtual uint32_t release() = 0;

protected:
  ~FUnknown() = default;
};

// Asks an object for an interface and returns it with one reference, or null.
template <typename Interface> Interface* QueryInterface(FUnknown* object) {
  if (object == nullptr) return nullptr;
  void* result = nullptr;
  if (object->queryInterface(Interface::iid.bytes, &result) != kResultOk) return nullptr;
  return static_cast<Interface*>(result);
}

} // namespace vst3
