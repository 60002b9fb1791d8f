/*
 * Provides the C entry points the AAX host calls to load the plug-in. Startup stores a copy of the
 * host services, and registration builds a fresh effect collection from them and hands it out. The
 * component and factory calls look entries up in that collection and fail with
 * AAX_ERROR_NOT_REGISTERED until registration has run. All state sits in one Registration guarded
 * by its mutex; the version and unload queries touch none of it.
 */
#include "entries/aax/ACFExports.h"

#include "core/AAXEffectDescription.h"
#include "framework/aax/AAXObjectCount.h"

#include <memory>
#include <mutex>
#include <optional>

// Default visibility keeps these symbols exported even when the library is built with hidden
// visibility.
#define ACF_EXPORT __attribute__((visibility("default")))

namespace {

// The version of the AAX interface this stand-in models.
constexpr uint64_t kAAXInterfaceVersion = 0x0002000000000000ull;

// What the library keeps between the host's entry calls.
struct Registration {
  std::mutex lock;
  // An empty optional means no services, as after a null startup or a shutdown.
  std::optional<AAXHostServices> services;
  std::unique_ptr<AAXCollection> collection;
};

Registration& State() {
  // Built on first use and lives until the library unloads.
  static Registration registration;
  return registration;
}

} // namespace

extern "C" {

ACF_EXPORT AAXResult ACFStartup(const AAXHostServices* services) {
  Registration& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  state.services.reset();
  // A later startup replaces earlier services, and a null pointer leaves none.
  if (services) state.services = *services;
  return AAX_SUCCESS;
}

ACF_EXPORT AAXResult ACFShutdown(void) {
  Registration& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  state.collection.reset();
  state.services.reset();
  return AAX_SUCCESS;
}

ACF_EXPORT AAXResult ACFGetSDKVersion(uint64_t* version) {
  if (version == nullptr) return AAX_ERROR_NULL_OBJECT;
  *version = kAAXInterfaceVersion;
  return AAX_SUCCESS;
}

ACF_EXPORT AAXResult ACFCanUnloadNow(void) {
  // Unloading is allowed only while the live-object count is zero.
  return AAXLiveObjectCount() == 0 ? AAX_SUCCESS : AAX_RESULT_FALSE;
}

ACF_EXPORT AAXResult ACFRegisterPlugin(const AAXCollection** collection) {
  if (collection == nullptr) return AAX_ERROR_NULL_OBJECT;
  Registration& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  // Each registration frees the previous collection, so a pointer from an earlier call no longer
  // refers to a live one. The pointer passed in points into the static state.
  state.collection = std::make_unique<AAXCollection>(state.services ? &*state.services : nullptr);
  const AAXResult result = DescribeAAXEffect(state.collection.get());
  *collection = state.collection.get();
  return result;
}

ACF_EXPORT AAXResult ACFRegisterComponent(int32_t index, const char** effectIdentifier,
                                          int32_t* procedureNumber) {
  if (effectIdentifier == nullptr || procedureNumber == nullptr) return AAX_ERROR_NULL_OBJECT;
  Registration& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  if (!state.collection) return AAX_ERROR_NOT_REGISTERED;
  int32_t remaining = index;
  // index counts procedures across all effects in order. With effects of 2 and 3 procedures, index
  // 3 passes the first effect (remaining 1) and returns the second effect's procedure at position
  // 1. A negative index skips the loop.
  for (int32_t e = 0; index >= 0 && e < state.collection->EffectCount(); ++e) {
    const AAXEffectDescriptor* effect = state.collection->Effect(e);
    if (remaining < effect->ProcCount()) {
      *effectIdentifier = state.collection->EffectIdentifier(e);
      *procedureNumber = effect->Proc(remaining)->procedureNumber;
      return AAX_SUCCESS;
    }
    remaining -= effect->ProcCount();
  }
  return AAX_ERROR_NO_MORE_ITEMS;
}

ACF_EXPORT AAXResult ACFGetClassFactory(const char* effectIdentifier, int32_t procedureNumber,
                                        AAXProcEntry* factory) {
  if (factory == nullptr) return AAX_ERROR_NULL_OBJECT;
  Registration& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  if (!state.collection) return AAX_ERROR_NOT_REGISTERED;
  const AAXEffectDescriptor* effect = state.collection->FindEffect(effectIdentifier);
  const AAXProcEntry* entry = effect ? effect->FindProc(procedureNumber) : nullptr;
  if (entry == nullptr) return AAX_ERROR_INVALID_ARGUMENT;
  *factory = *entry;
  return AAX_SUCCESS;
}

} // extern "C"
