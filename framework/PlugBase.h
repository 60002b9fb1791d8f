#pragma once

// Selects the framework's plug-in base of the build, with the framework's
// name for the build's plug-in interface (kPlugAPIName).
#if defined(VANTO_BUILD_AAX)
#include "framework/aax/IPlugAAX.h"
using PlugBase = IPlugAAX;
inline constexpr const char* kPlugAPIName = "AAX";
#elif defined(VANTO_BUILD_VST3)
#include "framework/vst3/IPlugVST3.h"
using PlugBase = IPlugVST3;
inline constexpr const char* kPlugAPIName = "VST3";
#elif defined(VANTO_BUILD_VST2)
#include "framework/vst2/IPlugVST2.h"
using PlugBase = IPlugVST2;
inline constexpr const char* kPlugAPIName = "VST2";
#else
#error "No build selected"
#endif

// The framework's text for the processor architecture of the builds (x86-64).
inline constexpr const char* kArchText = "x64";
