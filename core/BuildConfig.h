#pragma once

// Choices that differ between the deliverables, made at compile time from the
// plug-in interface of the build.
#include "framework/PlugAPIName.h"

// Each deliverable keeps its presets in its own sub-folder of the settings
// folder, named after its plug-in interface.
constexpr const char* kPresetSubfolder = kPlugAPIName;

// The channel configurations each deliverable accepts: inputs "-" outputs, buses
// separated by "."; the second input bus is the side chain. Interfaces with
// buses (VST 3 and the later ones) take the bus layout.
#if defined(VANTO_BUILD_AAX)
constexpr const char* kChannelIOText = "1.1-1 2.1-2 2.1-4 2.1-6 2.1-8";
#elif defined(VANTO_BUILD_VST2)
constexpr const char* kChannelIOText = "1.1-1 2.2-2 2.2-2.2 2.2-2.2.2 2.2-2.2.2.2 2.2-2.2.2.2.2";
#else
constexpr const char* kChannelIOText =
    "1.1-1 1.2-1 2.2-2 2.2-2.2 2.2-2.2.2 2.2-2.2.2.2 2.2-2.2.2.2.2";
#endif
