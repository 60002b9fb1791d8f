#pragma once

#include "state/ParamFilterEntry.h"

#include <string>

// Preset-file settings of the plug-in: overrides of the name and version written
// into preset files, a parameter filter and further accepted plug-in names.
class IXMLPreset {
public:
  std::string pluginNameOverride;
  std::string pluginVersionOverride;
  const ParamFilterEntry* presetFilter = nullptr;
  bool usePresetFilter = false;
  const char* const* alternativeNames = nullptr;
  bool useAlternativeNames = false;
};
