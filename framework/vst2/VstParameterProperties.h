/*
 * Lays out the record a plug-in fills when the host asks for one parameter's properties, along
 * with the bit values for its flags field. The static_asserts fix each field's byte offset and the
 * total size, so reordering or resizing any field stops the build.
 */
#pragma once

#include "framework/vst2/VstTextLimits.h"

#include <cstddef>
#include <cstdint>

// What a plug-in tells the host about one parameter (kEffGetParameterProperties).
struct VstParameterProperties {
  float stepFloat;
  float smallStepFloat;
  float largeStepFloat;
  char label[kVstLabelLimit];
  int32_t flags;
  int32_t minInteger;
  int32_t maxInteger;
  int32_t stepInteger;
  int32_t largeStepInteger;
  char shortLabel[kVstShortLabelLimit];
  int16_t displayIndex;
  int16_t category; // 1-based; 0 for none
  int16_t numParametersInCategory;
  int16_t reserved;
  char categoryLabel[kVstCategoryLabelLimit];
  char future[16];
};

// Bits of VstParameterProperties::flags.
enum VstParameterFlag : int32_t {
  kVstParamIsSwitch = 1,
  kVstParamUsesIntegerMinMax = 2,
  kVstParamUsesFloatStep = 4,
  kVstParamUsesIntStep = 8,
  kVstParamSupportsDisplayIndex = 16,
  kVstParamSupportsDisplayCategory = 32,
  kVstParamCanRamp = 64
};

// label starts at 12 because three 4-byte floats come before it, and flags sits at 76, which is 12
// plus the 64 label bytes.
static_assert(offsetof(VstParameterProperties, label) == 12);
static_assert(offsetof(VstParameterProperties, flags) == 76);
// shortLabel starts at 96: flags at 76 plus five int32 fields of 4 bytes each.
static_assert(offsetof(VstParameterProperties, shortLabel) == 96);
static_assert(offsetof(VstParameterProperties, displayIndex) == 104);
static_assert(offsetof(VstParameterProperties, category) == 106);
static_assert(offsetof(VstParameterProperties, numParametersInCategory) == 108);
// The four int16 fields from 104 end at 112, where categoryLabel starts; its 24 bytes reach future
// at 136, and 16 more bytes give the size of 152.
static_assert(offsetof(VstParameterProperties, categoryLabel) == 112);
static_assert(offsetof(VstParameterProperties, future) == 136);
static_assert(sizeof(VstParameterProperties) == 152);
