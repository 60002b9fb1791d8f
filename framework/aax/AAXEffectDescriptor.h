#pragma once

#include "framework/aax/AAXConfigurationRecord.h"
#include "framework/aax/AAXProcedure.h"
#include "framework/aax/AAXResult.h"

#include <cstdint>
#include <string>
#include <vector>

// The description of one effect that a plug-in library hands the host: its
// names, its categories, one record per channel configuration and the factory
// callbacks through which the host creates the effect's parts. Each add call
// checks what it is given and refuses what a host could not use, with an AAX
// result code; nothing is stored on a refusal. The calls are virtual so that a
// host (or a test) can stand a different descriptor in.
class AAXEffectDescriptor {
public:
  AAXEffectDescriptor() = default;
  virtual ~AAXEffectDescriptor() = default;
  AAXEffectDescriptor(const AAXEffectDescriptor&) = delete;
  AAXEffectDescriptor& operator=(const AAXEffectDescriptor&) = delete;

  // A name of the effect; refused when null or empty.
  virtual AAXResult AddName(const char* name);
  // A category bit set; refused when 0.
  virtual AAXResult AddCategory(uint32_t category);
  // One channel configuration. Refused when a stem format or a type identifier
  // is missing, when a type identifier is already taken by an earlier
  // configuration, or when the maker or product code differs from theirs.
  virtual AAXResult AddConfiguration(const AAXConfigurationRecord& record);
  // A factory callback under a procedure number. Refused when null, when the
  // number is not the one for that kind of callback, or when the number is
  // already taken.
  virtual AAXResult AddProcPtr(AAXEffectParametersFactory callback, int32_t procedureNumber);
  virtual AAXResult AddProcPtr(AAXEffectGUIFactory callback, int32_t procedureNumber);

  // --- What was registered, in the order of the add calls ---
  virtual int32_t NameCount() const;
  virtual const char* Name(int32_t index) const;
  virtual int32_t CategoryCount() const;
  virtual uint32_t Category(int32_t index) const;
  virtual int32_t ConfigurationCount() const;
  virtual const AAXConfigurationRecord* Configuration(int32_t index) const;
  virtual int32_t ProcCount() const;
  virtual const AAXProcEntry* Proc(int32_t index) const;
  // The callback registered under a procedure number, or null.
  virtual const AAXProcEntry* FindProc(int32_t procedureNumber) const;

private:
  AAXResult AddProc(const AAXProcEntry& entry, bool callbackGiven, int32_t expectedNumber);
  // The entry at index, or null outside the list.
  template <typename T> static const T* At(const std::vector<T>& list, int32_t index) {
    return (index >= 0 && index < static_cast<int32_t>(list.size()))
               ? &list[static_cast<size_t>(index)]
               : nullptr;
  }

  std::vector<std::string> names;
  std::vector<uint32_t> categories;
  std::vector<AAXConfigurationRecord> configurations;
  std::vector<AAXProcEntry> procs;
};

// Definitions stay in this header: with no virtual call defined out of line,
// every module that talks to a descriptor (a host, a test) gets the class's
// type information.

inline AAXResult AAXEffectDescriptor::AddName(const char* name) {
  if (name == nullptr || name[0] == '\0') return AAX_ERROR_INVALID_ARGUMENT;
  names.emplace_back(name);
  return AAX_SUCCESS;
}

inline AAXResult AAXEffectDescriptor::AddCategory(uint32_t category) {
  if (category == 0) return AAX_ERROR_INVALID_ARGUMENT;
  categories.push_back(category);
  return AAX_SUCCESS;
}

inline AAXResult AAXEffectDescriptor::AddConfiguration(const AAXConfigurationRecord& record) {
  if (record.inputStemFormat == AAX_eStemFormat_None ||
      record.outputStemFormat == AAX_eStemFormat_None)
    return AAX_ERROR_INVALID_ARGUMENT;
  if (record.nativeTypeID == 0 || record.audioSuiteTypeID == 0) return AAX_ERROR_INVALID_ARGUMENT;
  for (const AAXConfigurationRecord& earlier : configurations) {
    if (earlier.manufacturerID != record.manufacturerID || earlier.productID != record.productID)
      return AAX_ERROR_INVALID_ARGUMENT;
    if (earlier.nativeTypeID == record.nativeTypeID ||
        earlier.audioSuiteTypeID == record.audioSuiteTypeID)
      return AAX_ERROR_DUPLICATE;
  }
  configurations.push_back(record);
  return AAX_SUCCESS;
}

inline AAXResult AAXEffectDescriptor::AddProc(const AAXProcEntry& entry, bool callbackGiven,
                                              int32_t expectedNumber) {
  if (!callbackGiven) return AAX_ERROR_NULL_OBJECT;
  if (entry.procedureNumber != expectedNumber) return AAX_ERROR_INVALID_ARGUMENT;
  if (FindProc(entry.procedureNumber) != nullptr) return AAX_ERROR_DUPLICATE;
  procs.push_back(entry);
  return AAX_SUCCESS;
}

inline AAXResult AAXEffectDescriptor::AddProcPtr(AAXEffectParametersFactory callback,
                                                 int32_t procedureNumber) {
  AAXProcEntry entry;
  entry.procedureNumber = procedureNumber;
  entry.createEffectParameters = callback;
  return AddProc(entry, callback != nullptr, kAAXProcEffectParameters);
}

inline AAXResult AAXEffectDescriptor::AddProcPtr(AAXEffectGUIFactory callback,
                                                 int32_t procedureNumber) {
  AAXProcEntry entry;
  entry.procedureNumber = procedureNumber;
  entry.createEffectGUI = callback;
  return AddProc(entry, callback != nullptr, kAAXProcEffectGUI);
}

inline int32_t AAXEffectDescriptor::NameCount() const {
  return static_cast<int32_t>(names.size());
}

inline const char* AAXEffectDescriptor::Name(int32_t index) const {
  const std::string* name = At(names, index);
  return name ? name->c_str() : nullptr;
}

inline int32_t AAXEffectDescriptor::CategoryCount() const {
  return static_cast<int32_t>(categories.size());
}

inline uint32_t AAXEffectDescriptor::Category(int32_t index) const {
  const uint32_t* category = At(categories, index);
  return category ? *category : 0;
}

inline int32_t AAXEffectDescriptor::ConfigurationCount() const {
  return static_cast<int32_t>(configurations.size());
}

inline const AAXConfigurationRecord* AAXEffectDescriptor::Configuration(int32_t index) const {
  return At(configurations, index);
}

inline int32_t AAXEffectDescriptor::ProcCount() const {
  return static_cast<int32_t>(procs.size());
}

inline const AAXProcEntry* AAXEffectDescriptor::Proc(int32_t index) const {
  return At(procs, index);
}

inline const AAXProcEntry* AAXEffectDescriptor::FindProc(int32_t procedureNumber) const {
  for (const AAXProcEntry& entry : procs)
    if (entry.procedureNumber == procedureNumber) return &entry;
  return nullptr;
}
