#pragma once

// Selects the framework's plug-in base of the build.
#include "framework/PlugAPIName.h"

#if defined(VANTO_BUILD_AAX)
#include "framework/aax/IPlugAAX.h"
using PlugBase = IPlugAAX;
#elif defined(VANTO_BUILD_VST3)
#include "framework/vst3/IPlugVST3.h"
using PlugBase = IPlugVST3;
#elif defined(VANTO_BUILD_VST2)
#include "framework/vst2/IPlugVST2.h"
using PlugBase = IPlugVST2;
#elif defined(VANTO_BUILD_LV2)
#include "framework/lv2/IPlugLV2.h"
using PlugBase = IPlugLV2;
#elif defined(VANTO_BUILD_CLAP)
#include "framework/clap/IPlugCLAP.h"
using PlugBase = IPlugCLAP;
#elif defined(VANTO_BUILD_STANDALONE)
#include "framework/standalone/IPlugAPP.h"
using PlugBase = IPlugAPP;
#endif
