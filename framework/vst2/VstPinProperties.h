#pragma once

#include "framework/vst2/VstTextLimits.h"

#include <cstddef>
#include <cstdint>

// What a plug-in tells the host about one audio input or output channel
// (kEffGetInputProperties, kEffGetOutputProperties).
struct VstPinProperties {
  char label[kVstLabelLimit];
  int32_t flags;
  int32_t arrangementType;
  char shortLabel[kVstShortLabelLimit];
  char future[48];
};

// Bits of VstPinProperties::flags.
enum VstPinFlag : int32_t {
  kVstPinIsActive = 1,
  kVstPinIsStereo = 2, // this pin and the next form a stereo pair
  kVstPinUseSpeaker = 4
};

static_assert(offsetof(VstPinProperties, flags) == 64);
static_assert(offsetof(VstPinProperties, arrangementType) == 68);
static_assert(offsetof(VstPinProperties, shortLabel) == 72);
static_assert(offsetof(VstPinProperties, future) == 80);
static_assert(sizeof(VstPinProperties) == 128);
