#include "core/FilePresetScan.h"

#include "core/VANTOnogpu.h"
#include "framework/PlatformFiles.h"
#include "state/PresetBuilders.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

struct FolderEntry {
  std::string name;
  bool regularFile;
};

// Every entry of the folder, sorted by name; false when the folder cannot be
// read. (The platform's folder scan also lists "." and "..", so its rule of
// stopping below two entries stops only for a folder it cannot read.)
bool ScanFolderSorted(const std::string& folder, std::vector<FolderEntry>& entries) {
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  if (error) return false;
  for (; it != std::filesystem::directory_iterator() && !error; it.increment(error)) {
    std::error_code typeError;
    entries.push_back({it->path().filename().string(), it->is_regular_file(typeError)});
  }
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
