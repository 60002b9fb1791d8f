#pragma once

#include <cstddef>
#include <cstdint>

// One speaker of a speaker arrangement.
struct VstSpeakerProperties {
  float azimuth;
  float elevation;
  float radius;
  float reserved;
  char name[64];
  int32_t type;
  char future[28];
};

// The channel layout a host proposes for one direction (kEffSetSpeakerArrangement).
// Only the channel count is read by the plug-in.
struct VstSpeakerArrangement {
  int32_t type; // -2 user defined, -1 empty, 0 mono, 1 stereo, ...
  int32_t numChannels;
  VstSpeakerProperties speakers[8];
};

static_assert(offsetof(VstSpeakerProperties, name) == 16);
static_assert(offsetof(VstSpeakerProperties, type) == 80);
static_assert(sizeof(VstSpeakerProperties) == 112);
static_assert(offsetof(VstSpeakerArrangement, numChannels) == 4);
static_assert(offsetof(VstSpeakerArrangement, speakers) == 8);
static_assert(sizeof(VstSpeakerArrangement) == 904);
