/*
 * Declares the plug-in factory interfaces in plain C++ and the fixed-size records through which
 * the factory describes its vendor and each class to the host. IPluginFactory2 and IPluginFactory3
 * each extend the one before with a fuller record per class. PClassInfo2 adds class flags,
 * sub-categories, vendor and versions in 8-bit text, and PClassInfoW carries the same with name,
 * vendor and versions in 16-bit characters. The getters write into records whose pointers the
 * caller passes, so the asserts at the end pin every size and offset.
 */
#pragma once

// The plug-in factory interfaces and the records they fill for the host.

#include "framework/vst3/Vst3Base.h"

#include <cstddef>

namespace vst3 {

// Bits of the flags field, combined by OR, e.g. kClassesDiscardable | kUnicode = 17.
struct PFactoryInfo {
  enum : int32_t {
    kNoFlags = 0,
    kClassesDiscardable = 1,
    kLicenseCheck = 2,
    kComponentNonDiscardable = 8,
    kUnicode = 16
  };
  static constexpr int kNameSize = 64;
  static constexpr int kURLSize = 256;
  static constexpr int kEmailSize = 128;

  char8 vendor[kNameSize];
  char8 url[kURLSize];
  char8 email[kEmailSize];
  int32_t flags;
};

struct PClassInfo {
  // The largest int32_t, used as the cardinality of a class with no instance limit.
  static constexpr int32_t kManyInstances = 0x7FFFFFFF;
  static constexpr int kCategorySize = 32;
  static constexpr int kNameSize = 64;

  TUID cid;
  int32_t cardinality;
  char8 category[kCategorySize];
  char8 name[kNameSize];
};

struct PClassInfo2 {
  static constexpr int kVendorSize = 64;
  static constexpr int kVersionSize = 64;
  static constexpr int kSubCategoriesSize = 128;

  TUID cid;
  int32_t cardinality;
  char8 category[PClassInfo::kCategorySize];
  char8 name[PClassInfo::kNameSize];
  uint32_t classFlags;
  char8 subCategories[kSubCategoriesSize];
  char8 vendor[kVendorSize];
  char8 version[kVersionSize];
  char8 sdkVersion[kVersionSize];
};

struct PClassInfoW {
  TUID cid;
  int32_t cardinality;
  char8 category[PClassInfo::kCategorySize];
  // Holds the same capacities as PClassInfo2 but counted in 16-bit units, so name takes 128 bytes
  // and moves classFlags to 180, against 116 there.
  char16 name[PClassInfo::kNameSize];
  uint32_t classFlags;
  char8 subCategories[PClassInfo2::kSubCategoriesSize];
  char16 vendor[PClassInfo2::kVendorSize];
  char16 version[PClassInfo2::kVersionSize];
  char16 sdkVersion[PClassInfo2::kVersionSize];
};

// Class flags of PClassInfo2.
enum : uint32_t { kDistributable = 1, kSimpleModeSupported = 2 };

// Category of an audio component class.
inline constexpr const char* kVstAudioEffectClass = "Audio Module Class";

class IPluginFactory : public FUnknown {
public:
  static constexpr Tuid iid = Tuid::FromWords(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);

  virtual tresult getFactoryInfo(PFactoryInfo* info) = 0;
  virtual int32_t countClasses() = 0;
  virtual tresult getClassInfo(int32_t index, PClassInfo* info) = 0;
  virtual tresult createInstance(FIDString cid, FIDString iid, void** obj) = 0;

protected:
  ~IPluginFactory() = default;
};

class IPluginFactory2 : public IPluginFactory {
public:
  static constexpr Tuid iid = Tuid::FromWords(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);

  virtual tresult getClassInfo2(int32_t index, PClassInfo2* info) = 0;

protected:
  ~IPluginFactory2() = default;
};

class IPluginFactory3 : public IPluginFactory2 {
public:
  static constexpr Tuid iid = Tuid::FromWords(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);

  virtual tresult getClassInfoUnicode(int32_t index, PClassInfoW* info) = 0;
  virtual tresult setHostContext(FUnknown* context) = 0;

protected:
  ~IPluginFactory3() = default;
};

// Each offset is the running sum of the fields before it. In PClassInfo the 16-byte cid and the
// 4-byte cardinality put category at 20, and its 32 bytes put name at 52; in PClassInfoW the 64
// char16 of vendor put version at 440.
static_assert(sizeof(PFactoryInfo) == 452 && alignof(PFactoryInfo) == 4);
static_assert(offsetof(PFactoryInfo, url) == 64 && offsetof(PFactoryInfo, email) == 320 &&
              offsetof(PFactoryInfo, flags) == 448);
static_assert(sizeof(PClassInfo) == 116 && offsetof(PClassInfo, cardinality) == 16 &&
              offsetof(PClassInfo, category) == 20 && offsetof(PClassInfo, name) == 52);
static_assert(sizeof(PClassInfo2) == 440 && offsetof(PClassInfo2, classFlags) == 116 &&
              offsetof(PClassInfo2, subCategories) == 120 && offsetof(PClassInfo2, vendor) == 248 &&
              offsetof(PClassInfo2, version) == 312 && offsetof(PClassInfo2, sdkVersion) == 376);
static_assert(sizeof(PClassInfoW) == 696 && offsetof(PClassInfoW, name) == 52 &&
              offsetof(PClassInfoW, classFlags) == 180 &&
              offsetof(PClassInfoW, subCategories) == 184 && offsetof(PClassInfoW, vendor) == 312 &&
              offsetof(PClassInfoW, version) == 440 && offsetof(PClassInfoW, sdkVersion) == 568);

} // namespace vst3
