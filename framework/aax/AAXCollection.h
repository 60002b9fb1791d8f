#pragma once

#include "framework/aax/AAXEffectDescriptor.h"
#include "framework/aax/AAXHostServices.h"
#include "framework/aax/AAXResult.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The description collection that a plug-in library fills when the host asks
// it to register: effect descriptors made by the collection, the effects added
// under their identifiers, the package names, the maker's name and the package
// version. It also carries the host's services, which may be absent. The calls
// are virtual so that a host (or a test) can stand a different collection in.
class AAXCollection {
public:
  // services may be null: the host gave none. The record is copied.
  explicit AAXCollection(const AAXHostServices* services = nullptr);
  virtual ~AAXCollection();
  AAXCollection(const AAXCollection&) = delete;
  AAXCollection& operator=(const AAXCollection&) = delete;

  // A new, empty effect descriptor owned by the collection (null when none can
  // be made).
  virtual AAXEffectDescriptor* NewDescriptor();
  // Adds an effect under an identifier. Refused for a null descriptor
  // (AAX_ERROR_NULL_OBJECT), an empty identifier, a descriptor that this
  // collection did not make or that has no configuration or no effect-parameters
  // callback, and an identifier already in use.
  virtual AAXResult AddEffect(const char* identifier, AAXEffectDescriptor* descriptor);
  virtual AAXResult AddPackageName(const char* name);
  virtual AAXResult SetManufacturerName(const char* name);
  virtual AAXResult SetPackageVersion(uint32_t version);

  // The host's services, or null when it gave none.
  virtual const AAXHostServices* HostServices() const;
  // Hands a failed condition to the host's assertion service, when there is one.
  void ReportAssertionFailure(const char* condition) const;

  // --- What was registered ---
  virtual int32_t EffectCount() const;
  virtual const char* EffectIdentifier(int32_t index) const;
  virtual const AAXEffectDescriptor* Effect(int32_t index) const;
  // The effect added under an identifier, or null.
  virtual const AAXEffectDescriptor* FindEffect(const char* identifier) const;
  virtual int32_t PackageNameCount() const;
  virtual const char* PackageName(int32_t index) const;
  // Empty until set.
  virtual const char* ManufacturerName() const;
  // 0 until set.
  virtual uint32_t PackageVersion() const;

private:
  struct AddedEffect {
    std::string identifier;
    const AAXEffectDescriptor* descriptor;
  };

  std::optional<AAXHostServices> services;
  std::vector<std::unique_ptr<AAXEffectDescriptor>> descriptors;
  std::vector<AddedEffect> effects;
  std::vector<std::string> packageNames;
  std::string manufacturerName;
  uint32_t packageVersion = 0;
};

// Definitions stay in this header: with no virtual call defined out of line,
// every module that talks to a collection (a host, a test) gets the class's
// type information.
inline AAXCollection::AAXCollection(const AAXHostServices* hostServices) {
  if (hostServices) services = *hostServices;
}

inline AAXCollection::~AAXCollection() = default;

inline AAXEffectDescriptor* AAXCollection::NewDescriptor() {
  descriptors.push_back(std::make_unique<AAXEffectDescriptor>());
  return descriptors.back().get();
}

inline AAXResult AAXCollection::AddEffect(const char* identifier, AAXEffectDescriptor* descriptor) {
  if (descriptor == nullptr) return AAX_ERROR_NULL_OBJECT;
  if (identifier == nullptr || identifier[0] == '\0') return AAX_ERROR_INVALID_ARGUMENT;
  bool ours = false;
  for (const auto& made : descriptors) ours = ours || made.get() == descriptor;
  if (!ours) return AAX_ERROR_INVALID_ARGUMENT;
  if (descriptor->ConfigurationCount() == 0 ||
      descriptor->FindProc(kAAXProcEffectParameters) == nullptr)
    return AAX_ERROR_INVALID_ARGUMENT;
  if (FindEffect(identifier) != nullptr) return AAX_ERROR_DUPLICATE;
  effects.push_back({identifier, descriptor});
  return AAX_SUCCESS;
}

inline AAXResult AAXCollection::AddPackageName(const char* name) {
  if (name == nullptr || name[0] == '\0') return AAX_ERROR_INVALID_ARGUMENT;
  packageNames.emplace_back(name);
  return AAX_SUCCESS;
}

inline AAXResult AAXCollection::SetManufacturerName(const char* name) {
  if (name == nullptr || name[0] == '\0') return AAX_ERROR_INVALID_ARGUMENT;
  manufacturerName = name;
  return AAX_SUCCESS;
}

inline AAXResult AAXCollection::SetPackageVersion(uint32_t version) {
  packageVersion = version;
  return AAX_SUCCESS;
}

inline const AAXHostServices* AAXCollection::HostServices() const {
  return services ? &*services : nullptr;
}

inline void AAXCollection::ReportAssertionFailure(const char* condition) const {
  const AAXHostServices* host = HostServices();
  if (host && host->assertionFailed) host->assertionFailed(host->context, condition);
}

inline int32_t AAXCollection::EffectCount() const {
  return static_cast<int32_t>(effects.size());
}

inline const char* AAXCollection::EffectIdentifier(int32_t index) const {
  if (index < 0 || index >= EffectCount()) return nullptr;
  return effects[static_cast<size_t>(index)].identifier.c_str();
}

inline const AAXEffectDescriptor* AAXCollection::Effect(int32_t index) const {
  if (index < 0 || index >= EffectCount()) return nullptr;
  return effects[static_cast<size_t>(index)].descriptor;
}

inline const AAXEffectDescriptor* AAXCollection::FindEffect(const char* identifier) const {
  if (identifier == nullptr) return nullptr;
  for (const AddedEffect& effect : effects)
    if (effect.identifier == identifier) return effect.descriptor;
  return nullptr;
}

inline int32_t AAXCollection::PackageNameCount() const {
  return static_cast<int32_t>(packageNames.size());
}

inline const char* AAXCollection::PackageName(int32_t index) const {
  if (index < 0 || index >= PackageNameCount()) return nullptr;
  return packageNames[static_cast<size_t>(index)].c_str();
}

inline const char* AAXCollection::ManufacturerName() const {
  return manufacturerName.c_str();
}

inline uint32_t AAXCollection::PackageVersion() const {
  return packageVersion;
}
