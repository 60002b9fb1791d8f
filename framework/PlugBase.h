#pragma once

// Selects the framework's plug-in base of the build.
#if defined(VANTO_BUILD_AAX)
#include "framework/aax/IPlugAAX.h"
using PlugBase = IPlugAAX;
#elif defined(VANTO_BUILD_VST3)
#include "framework/vst3/IPlugVST3.h"
using PlugBase = IPlugVST3;
#elif defined(VANTO_BUILD_VST2)
#include "framework/vst2/IPlugVST2.h"
using PlugBase = IPlugVST2;
#else
#error "No build selected"
#endif
