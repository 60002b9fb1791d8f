#pragma once

// The component side: initialisation, buses, activation and the state stream.

#include "framework/vst3/Vst3Base.h"

#include <cstddef>

namespace vst3 {

enum MediaTypes : int32_t { kAudio = 0, kEvent = 1 };
enum BusDirections : int32_t { kInput = 0, kOutput = 1 };
enum BusTypes : int32_t { kMain = 0, kAux = 1 };
enum IoModes : int32_t { kSimple = 0, kAdvanced = 1, kOfflineProcessing = 2 };

struct BusInfo {
  enum BusFlags : uint32_t { kDefaultActive = 1, kIsControlVoltage = 2 };

  MediaType mediaType;
  BusDirection direction;
  int32_t channelCount;
  String128 name;
  BusType busType;
  uint32_t flags;
};

struct RoutingInfo {
  MediaType mediaType;
  int32_t busIndex;
  int32_t channel;
};

// A host byte stream (state save and restore).
class IBStream : public FUnknown {
public:
  static constexpr Tuid iid = Tuid::FromWords(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
  enum SeekMode : int32_t { kIBSeekSet = 0, kIBSeekCur = 1, kIBSeekEnd = 2 };

  virtual tresult read(void* buffer, int32_t numBytes, int32_t* numBytesRead) = 0;
  virtual tresult write(void* buffer, int32_t numBytes, int32_t* numBytesWritten) = 0;
  virtual tresult seek(int64_t pos, int32_t mode, int64_t* result) = 0;
  virtual tresult tell(int64_t* pos) = 0;

protected:
  ~IBStream() = default;
};

// Named IPluginBase by the host interface; kept in this namespace so it never
// meets the framework's class of the same name.
class IPluginBase : public FUnknown {
public:
  static constexpr Tuid iid = Tuid::FromWords(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);

  virtual tresult initialize(FUnknown* context) = 0;
  virtual tresult terminate() = 0;

protected:
  ~IPluginBase() = default;
};

// The state calls of this interface share their C++ signature with those of
// the edit controller; the names here keep the two vtable slots apart.
class IComponent : public IPluginBase {
public:
  static constexpr Tuid iid = Tuid::FromWords(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);

  virtual tresult getControllerClassId(TUID classId) = 0;
  virtual tresult setIoMode(IoMode mode) = 0;
  virtual int32_t getBusCount(MediaType type, BusDirection dir) = 0;
  virtual tresult getBusInfo(MediaType type, BusDirection dir, int32_t index, BusInfo& bus) = 0;
  virtual tresult getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) = 0;
  virtual tresult activateBus(MediaType type, BusDirection dir, int32_t index, TBool state) = 0;
  virtual tresult setActive(TBool state) = 0;
  virtual tresult setComponentState(IBStream* state) = 0;
  virtual tresult getComponentState(IBStream* state) = 0;

protected:
  ~IComponent() = default;
};

static_assert(sizeof(BusInfo) == 276 && alignof(BusInfo) == 4);
static_assert(offsetof(BusInfo, channelCount) == 8 && offsetof(BusInfo, name) == 12 &&
              offsetof(BusInfo, busType) == 268 && offsetof(BusInfo, flags) == 272);
static_assert(sizeof(RoutingInfo) == 12);

} // namespace vst3
