/*
 * Decides whether a plug-in name read from a preset file belongs to this plug-in.
 */
#include "state/IXMLPreset.h"

#include "framework/IPluginBase.h"

bool MatchesPluginName(const IPluginBase& plugin, const IXMLPreset& options,
                       const std::string& text) {
  if (text == plugin.GetPluginName()) return true;
  if (!options.useAlternativeNames || options.alternativeNames == nullptr) return false;
  // Walks the list up to its null entry.
  for (const char* const* name = options.alternativeNames; *name != nullptr; ++name)
    if (text == *name) return true;
  return false;
}
