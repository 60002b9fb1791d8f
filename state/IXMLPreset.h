#pragma once

#include "state/ParamFilterEntry.h"

#include <string>

class IPluginBase;

// Preset-file settings of the plug-in: overrides of the name and version written
// into preset files, a parameter filter and further accepted plug-in names.
class IXMLPreset {
public:
  std::string pluginNameOverride;    // written as "PluginName" when not empty
  std::string pluginVersionOverride; // written as "PluginVersion" when not empty
  const ParamFilterEntry* presetFilter = nullptr;
  bool usePresetFilter = false;
  const char* const* alternativeNames = nullptr; // ended by a null entry
  bool useAlternativeNames = false;
};

// True when text equals the plug-in name or, with useAlternativeNames, one of
// alternativeNames; byte for byte.
bool MatchesPluginName(const IPluginBase& plugin, const IXMLPreset& options,
                       const std::string& text);
