#pragma once

// The VST 3 binary interface as Linux x86_64 hosts see it: basic types, result
// codes, interface identifiers and the reference-counted base interface.
// Interfaces are classes of pure virtual methods in slot order with no virtual
// destructor (one would add two vtable slots and shift every method after it).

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

// A 16-byte interface or class identifier. On Linux each of the four 32-bit
// words is stored most significant byte first, words in order.
using TUID = char[16];

struct Tuid {
  char bytes[16];

  static constexpr Tuid FromWords(uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4) {
    Tuid id{};
    const uint32_t words[4] = {w1, w2, w3, w4};
    for (int w = 0; w < 4; ++w)
      for (int b = 0; b < 4; ++b)
        id.bytes[w * 4 + b] = static_cast<char>((words[w] >> (24 - 8 * b)) & 0xFF);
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
