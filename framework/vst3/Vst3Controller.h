/*
 * Declares the edit-controller contract of the VST 3 interface in plain C++: the parameter record
 * the host reads by index, the restart bits, the host's component handler and the controller
 * interface itself. The host lists parameters through getParameterCount and getParameterInfo,
 * converts values between plain and normalised form through the controller, and passes an
 * IComponentHandler through setComponentHandler. The plug-in reports edits and asks for restarts
 * on that handler. The asserts at the end hold the parameter record to the byte layout the host
 * reads.
 */
#pragma once

// The edit controller: parameter descriptions, values and texts for the host,
// and the host's handler through which the plug-in reports edits.

#include "framework/vst3/Vst3Component.h"

#include <cstddef>

namespace vst3 {

struct ParameterInfo {
  // Each flag is its own bit and the flags field holds their OR, e.g. an automatable list
  // parameter carries kCanAutomate | kIsList = 9.
  enum ParameterFlags : int32_t {
    kNoFlags = 0,
    kCanAutomate = 1 << 0,
    kIsReadOnly = 1 << 1,
    kIsWrapAround = 1 << 2,
    kIsList = 1 << 3,
    kIsHidden = 1 << 4,
    kIsProgramChange = 1 << 15,
    kIsBypass = 1 << 16
  };

  ParamID id;
  String128 title;
  String128 shortTitle;
  String128 units;
  int32_t stepCount;
  ParamValue defaultNormalizedValue;
  UnitID unitId;
  int32_t flags;
};

inline constexpr UnitID kRootUnitId = 0;

// Bits for restartComponent, which takes their OR as an int32_t, e.g. kParamValuesChanged |
// kLatencyChanged = 12.
enum RestartFlags : int32_t {
  kReloadComponent = 1 << 0,
  kIoChanged = 1 << 1,
  kParamValuesChanged = 1 << 2,
  kLatencyChanged = 1 << 3,
  kParamTitlesChanged = 1 << 4
};

class IComponentHandler : public FUnknown {
public:
  static constexpr Tuid iid = Tuid::FromWords(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);

  virtual tresult beginEdit(ParamID id) = 0;
  virtual tresult performEdit(ParamID id, ParamValue valueNormalized) = 0;
  virtual tresult endEdit(ParamID id) = 0;
  virtual tresult restartComponent(int32_t flags) = 0;

protected:
  ~IComponentHandler() = default;
};

class IPlugView;

// The state calls of this interface share their C++ signature with those of
// the component; the names here keep the two vtable slots apart.
class IEditController : public IPluginBase {
public:
  static constexpr Tuid iid = Tuid::FromWords(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);

  virtual tresult setComponentStateOnController(IBStream* state) = 0;
  virtual tresult setControllerState(IBStream* state) = 0;
  virtual tresult getControllerState(IBStream* state) = 0;
  virtual int32_t getParameterCount() = 0;
  virtual tresult getParameterInfo(int32_t paramIndex, ParameterInfo& info) = 0;
  virtual tresult getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                        String128 string) = 0;
  virtual tresult getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) = 0;
  virtual ParamValue normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
  virtual ParamValue plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
  virtual ParamValue getParamNormalized(ParamID id) = 0;
  virtual tresult setParamNormalized(ParamID id, ParamValue value) = 0;
  virtual tresult setComponentHandler(IComponentHandler* handler) = 0;
  virtual IPlugView* createView(FIDString name) = 0;

protected:
  ~IEditController() = default;
};

// Three String128 fields of 256 bytes each put units at 516 and stepCount at 772. The 8-byte
// default value then starts at 776 without padding, and the 8-byte alignment keeps the total at
// 792.
static_assert(sizeof(ParameterInfo) == 792 && alignof(ParameterInfo) == 8);
static_assert(offsetof(ParameterInfo, title) == 4 && offsetof(ParameterInfo, shortTitle) == 260 &&
              offsetof(ParameterInfo, units) == 516 && offsetof(ParameterInfo, stepCount) == 772 &&
              offsetof(ParameterInfo, defaultNormalizedValue) == 776 &&
              offsetof(ParameterInfo, unitId) == 784 && offsetof(ParameterInfo, flags) == 788);

} // namespace vst3
