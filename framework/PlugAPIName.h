#pragma once

// The plug-in interface a build serves, chosen by its VANTO_BUILD_<NAME>
// definition, and the framework's name for it (also the build's preset
// sub-folder and the format named in the about text).

#if defined(VANTO_BUILD_AAX) + defined(VANTO_BUILD_VST3) + defined(VANTO_BUILD_VST2) +             \
        defined(VANTO_BUILD_LV2) + defined(VANTO_BUILD_CLAP) + defined(VANTO_BUILD_STANDALONE) !=  \
    1
#error "Exactly one VANTO_BUILD_<NAME> must be defined"
#endif

#if defined(VANTO_BUILD_AAX)
inline constexpr const char* kPlugAPIName = "AAX";
#elif defined(VANTO_BUILD_VST3)
inline constexpr const char* kPlugAPIName = "VST3";
#elif defined(VANTO_BUILD_VST2)
inline constexpr const char* kPlugAPIName = "VST2";
#elif defined(VANTO_BUILD_LV2)
inline constexpr const char* kPlugAPIName = "LV2";
#elif defined(VANTO_BUILD_CLAP)
inline constexpr const char* kPlugAPIName = "CLAP";
#else
inline constexpr const char* kPlugAPIName = "APP";
#endif

// The framework's text for the processor architecture of the builds (x86-64).
inline constexpr const char* kArchText = "x64";
