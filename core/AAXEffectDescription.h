#pragma once

// The AAX deliverable's description of its effect. Only the AAX build has it.
#if defined(VANTO_BUILD_AAX)

#include "framework/PluginConfig.h"
#include "framework/aax/AAXCollection.h"
#include "framework/aax/AAX_CIPlugParameters.h"

#include <cstdint>

// The identifier under which the effect is added to the collection.
inline constexpr const char* kAAXEffectIdentifier = "com.marlowtone.aax.VANTOnogpu";
// The category the effect is listed under.
inline constexpr uint32_t kAAXEffectCategory = 512;
// Registers the effect in the collection from the AAX build's configuration;
// returns 0 or the OR-ed failure codes (AAX_ERROR_NULL_OBJECT alone when the
// collection gives no descriptor).
int32_t DescribeAAXEffect(AAXCollection* collection);
// The same from a given configuration (its name, codes and channel-I/O text).
int32_t DescribeAAXEffect(AAXCollection* collection, const PluginConfig& config);

// The effect-parameters factory callback: a new instance's parameters part, or
// null when no instance was created.
AAX_CIPlugParameters* CreateAAXEffectParameters();

#endif
