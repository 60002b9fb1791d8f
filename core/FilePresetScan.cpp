#include "core/FilePresetScan.h"

#include "core/VANTOnogpu.h"
#include "framework/PlatformFiles.h"
#include "state/PresetBuilders.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every entry of the folder, sorted by name; false when the folder cannot be
// read. (The platform's folder scan also lists "." and "..", so its rule of
// stopping below two entries stops only for a folder it cannot read.)
bool ScanFolderSorted(const std::string& folder, std::vector<FolderEntry>& entries) {
  if (!ListFolder(folder, entries)) return false;
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return true;
}

} // namespace

void ScanFilePresets(VANTOnogpu& plugin) {
  plugin.presetCollection.filePresets.clear();
  std::vector<FolderEntry> entries;
  if (!ScanFolderSorted(plugin.settingsFolder, entries)) return;
  for (const FolderEntry& entry : entries) {
    if (!entry.regularFile || entry.name.find(".mtp") == std::string::npos) continue;
    const std::string path = plugin.settingsFolder + kPathSeparator + entry.name;
    // One read both checks the file and builds its record; a file that fails
    // the checks is left out.
    auto record = std::make_unique<PresetRecord>();
    if (!MakePresetFromXMLFile(plugin, record.get(), path, plugin.useStateRestoreFilter)) continue;
    plugin.presetCollection.filePresets.push_back(std::move(record));
  }
}
