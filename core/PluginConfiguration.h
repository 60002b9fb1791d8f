#pragma once

#include "framework/PluginConfig.h"

// The configuration every build hands to the framework's plug-in base: counts,
// names, version, identifiers, the build's channel layout and the editor size.
// The AAX description registers from the same record.
PluginConfig MakePluginConfig();
