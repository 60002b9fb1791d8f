#pragma once

// Choices that differ between the three deliverables, made at compile time
// from the VANTO_BUILD_* definition of the build.

#if defined(VANTO_BUILD_AAX) + defined(VANTO_BUILD_VST3) + defined(VANTO_BUILD_VST2) != 1
#error "Exactly one of VANTO_BUILD_AAX, VANTO_BUILD_VST3 and VANTO_BUILD_VST2 must be defined"
#endif

// Each deliverable keeps its presets in its own sub-folder of the settings folder.
#if defined(VANTO_BUILD_AAX)
constexpr const char* kPresetSubfolder = "AAX";
#elif defined(VANTO_BUILD_VST3)
constexpr const char* kPresetSubfolder = "VST3";
#else
constexpr const char* kPresetSubfolder = "VST2";
#endif

// The channel configurations each deliverable accepts: inputs "-" outputs, buses
// separated by "."; the second input bus is the side chain.
#if defined(VANTO_BUILD_AAX)
constexpr const char* kChannelIOText = "1.1-1 2.1-2 2.1-4 2.1-6 2.1-8";
#elif defined(VANTO_BUILD_VST3)
constexpr const char* kChannelIOText =
    "1.1-1 1.2-1 2.2-2 2.2-2.2 2.2-2.2.2 2.2-2.2.2.2 2.2-2.2.2.2.2";
#else
constexpr const char* kChannelIOText = "1.1-1 2.2-2 2.2-2.2 2.2-2.2.2 2.2-2.2.2.2 2.2-2.2.2.2.2";
#endif
