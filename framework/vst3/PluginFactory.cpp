/*
 * Implements the factory the host queries. Classes are registered with a creation function and a
 * context, and each is kept with a UTF-16 copy of its texts. The host reads them back by index, or
 * creates an instance by matching the 16 class-identifier bytes. One reference is held from
 * construction, and the last release deletes the object. Its destructor drops the held host
 * context and clears the process's factory pointer when that pointer is this factory.
 */
#include "framework/vst3/PluginFactory.h"

#include "framework/vst3/Vst3Strings.h"

#include <cstring>
#include <new>

using namespace vst3;

PluginFactory* PluginFactory::current = nullptr;

PluginFactory::PluginFactory(const PFactoryInfo& info) : factoryInfo(info) {}

PluginFactory::~PluginFactory() {
  if (hostContext) hostContext->release();
  if (current == this) current = nullptr;
}

bool PluginFactory::RegisterClass(const PClassInfo2& info, CreateFunc create, void* context) {
  if (create == nullptr) return false;
  // Grows capacity kClassGrowth entries at a time: with 10 entries and a full vector, room becomes
  // 20 before the push.
  if (classes.size() == classes.capacity()) classes.reserve(classes.size() + kClassGrowth);
  ClassEntry entry{};
  entry.info = info;
  entry.create = create;
  entry.context = context;

  // The wide record carries the same values, its names in UTF-16.
  PClassInfoW& w = entry.wideInfo;
  std::memcpy(w.cid, info.cid, sizeof w.cid);
  w.cardinality = info.cardinality;
  std::memcpy(w.category, info.category, sizeof w.category);
  w.classFlags = info.classFlags;
  std::memcpy(w.subCategories, info.subCategories, sizeof w.subCategories);
  // Reads a fixed-width field up to its first zero byte or its whole width, so a name filling
  // every byte without a terminator stays bounded.
  auto widen = [](const char8* field, size_t width, char16* dest, int capacity) {
    std::string text(field, strnlen(field, width));
    Utf8ToUtf16(text.c_str(), dest, capacity);
  };
  widen(info.name, sizeof info.name, w.name, PClassInfo::kNameSize);
  widen(info.vendor, sizeof info.vendor, w.vendor, PClassInfo2::kVendorSize);
  widen(info.version, sizeof info.version, w.version, PClassInfo2::kVersionSize);
  widen(info.sdkVersion, sizeof info.sdkVersion, w.sdkVersion, PClassInfo2::kVersionSize);

  classes.push_back(entry);
  return true;
}

tresult PluginFactory::queryInterface(const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  // Every accepted identifier gets the same IPluginFactory3 pointer, with one added reference.
  if (FUnknown::iid.Matches(iid) || IPluginFactory::iid.Matches(iid) ||
      IPluginFactory2::iid.Matches(iid) || IPluginFactory3::iid.Matches(iid)) {
    addRef();
    *obj = static_cast<IPluginFactory3*>(this);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

uint32_t PluginFactory::addRef() {
  // Returns the count after the increment: from 1, the result is 2.
  return refCount.fetch_add(1) + 1;
}

uint32_t PluginFactory::release() {
  // fetch_sub returns the prior value, so this is the count left; the call that reaches zero
  // deletes the object, which must not be touched afterwards.
  uint32_t remaining = refCount.fetch_sub(1) - 1;
  if (remaining == 0) delete this;
  return remaining;
}

tresult PluginFactory::getFactoryInfo(PFactoryInfo* info) {
  if (info == nullptr) return kInvalidArgument;
  *info = factoryInfo;
  return kResultOk;
}

int32_t PluginFactory::countClasses() {
  return static_cast<int32_t>(classes.size());
}

const PluginFactory::ClassEntry* PluginFactory::Entry(int32_t index) const {
  // A negative or too-large index gives null, which the getters turn into kInvalidArgument.
  if (index < 0 || static_cast<size_t>(index) >= classes.size()) return nullptr;
  return &classes[static_cast<size_t>(index)];
}

tresult PluginFactory::getClassInfo(int32_t index, PClassInfo* info) {
  const ClassEntry* entry = Entry(index);
  if (info == nullptr || entry == nullptr) return kInvalidArgument;
  // The narrow record takes only its own fields from the stored PClassInfo2, copied one by one.
  std::memcpy(info->cid, entry->info.cid, sizeof info->cid);
  info->cardinality = entry->info.cardinality;
  std::memcpy(info->category, entry->info.category, sizeof info->category);
  std::memcpy(info->name, entry->info.name, sizeof info->name);
  return kResultOk;
}

tresult PluginFactory::getClassInfo2(int32_t index, PClassInfo2* info) {
  const ClassEntry* entry = Entry(index);
  if (info == nullptr || entry == nullptr) return kInvalidArgument;
  *info = entry->info;
  return kResultOk;
}

tresult PluginFactory::getClassInfoUnicode(int32_t index, PClassInfoW* info) {
  const ClassEntry* entry = Entry(index);
  if (info == nullptr || entry == nullptr) return kInvalidArgument;
  *info = entry->wideInfo;
  return kResultOk;
}

tresult PluginFactory::createInstance(FIDString cid, FIDString iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  *obj = nullptr;
  if (cid == nullptr || iid == nullptr) return kInvalidArgument;
  for (const ClassEntry& entry : classes) {
    // The first registered class with all 16 bytes equal wins; no match falls through to
    // kInvalidArgument.
    if (std::memcmp(entry.info.cid, cid, sizeof entry.info.cid) != 0) continue;
    // No exception may cross into the host: a failed construction is a result code.
    FUnknown* instance = nullptr;
    try {
      instance = entry.create(entry.context);
    } catch (const std::bad_alloc&) {
      return kOutOfMemory;
    } catch (...) {
      return kInternalError;
    }
    // A creation function that returns null is reported as out of memory.
    if (instance == nullptr) return kOutOfMemory;
    // The host's reference comes from the query; the creation reference goes.
    tresult result = instance->queryInterface(iid, obj);
    // The creation reference is dropped whether the query succeeded or not.
    instance->release();
    // Forced back to null on failure, whatever the instance's query wrote.
    if (result != kResultOk) *obj = nullptr;
    return result;
  }
  return kInvalidArgument;
}

tresult PluginFactory::setHostContext(FUnknown* context) {
  // The new reference is added before the old one is released, so passing the held context again
  // never takes its count to zero in between.
  if (context) context->addRef();
  if (hostContext) hostContext->release();
  hostContext = context;
  return kResultOk;
}
