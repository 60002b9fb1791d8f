#pragma once

#include "framework/IPlugAPIBase.h"
#include "state/IXMLPreset.h"

#include <concepts>
#include <span>
#include <string>

// Preset files: the XML parameter document on disk, without a byte-order mark,
// with the preset name in the ANSI code page. The plug-in keeps one of them,
// "default.mtp" in its preset folder: loaded at construction, written by
// "Save to default".

// folder + "/" + "default" + ".mtp".
std::string DefaultPresetPath(const std::string& folder);

// Writes the current parameter values with the given (UTF-8) preset name. With
// useFilter and the options' usePresetFilter, only the parameters presetFilter
// lists are written. The AAX build can add a "Data" element with dataText.
// True when the file was opened and written without an error.
#if defined(VANTO_BUILD_AAX)
bool SavePresetXMLFile(const IPluginBase& plugin, const IXMLPreset& options,
                       const std::string& path, const std::string& presetName,
                       bool useFilter = false, bool writeData = false,
                       const std::string& dataText = {});
#else
bool SavePresetXMLFile(const IPluginBase& plugin, const IXMLPreset& options,
                       const std::string& path, const std::string& presetName);
#endif

// SavePresetXMLFile on the default file of folder with the preset name "Init".
bool SaveDefaultPreset(const IPluginBase& plugin, const IXMLPreset& options,
                       const std::string& folder, bool useFilter, bool writeData,
                       const std::string& dataText);

// Reads and checks a preset file; nameOut receives its preset name in UTF-8.
// With storeAsCurrent the values become the parameters and the current preset
// takes the live state and the name, without any change report; with
// validateOnly nothing is set; otherwise the values (filtered when useFilter and
// usePresetFilter are set) become the parameters and are then recalled through
// the current preset, reported with "Preset" and sent to the host and editor.
// The AAX build reads the "Data" text into dataText when readData is set.
// True when the file passed every check.
bool _LoadPresetXML(IPlugAPIBase& plugin, const IXMLPreset& options, const std::string& path,
                    std::string& nameOut, bool storeAsCurrent, bool validateOnly, bool useFilter,
                    bool readData, std::string* dataText);

// _LoadPresetXML on the default file of folder, stored as current.
bool LoadDefaultPreset(IPlugAPIBase& plugin, const IXMLPreset& options, const std::string& folder,
                       bool useFilter, bool readData, std::string* dataText);

// Reads a preset file into values (one per host parameter) instead of the
// parameters; elements the file does not name keep what the caller put there.
// nameOut receives the preset name as stored (code page unconverted).
bool LoadPresetXML2ParamArray(const IPluginBase& plugin, const IXMLPreset& options,
                              const std::string& path, std::span<double> values,
                              std::string& nameOut, bool useFilter);

// The same operations called with the plug-in object alone, for classes that
// carry the preset-file settings themselves; the defaults of the optional
// arguments are given here.
template <typename Plugin>
concept PresetFilePlugin =
    std::derived_from<Plugin, IPlugAPIBase> && std::derived_from<Plugin, IXMLPreset>;

template <PresetFilePlugin Plugin>
bool LoadDefaultPreset(Plugin& plugin, const std::string& folder, bool useFilter = false,
                       bool readData = false, std::string* dataText = nullptr) {
  return LoadDefaultPreset(static_cast<IPlugAPIBase&>(plugin), static_cast<IXMLPreset&>(plugin),
                           folder, useFilter, readData, dataText);
}

template <PresetFilePlugin Plugin>
bool SaveDefaultPreset(const Plugin& plugin, const std::string& folder, bool useFilter = false,
                       bool writeData = false, const std::string& dataText = {}) {
  return SaveDefaultPreset(static_cast<const IPluginBase&>(plugin),
                           static_cast<const IXMLPreset&>(plugin), folder, useFilter, writeData,
                           dataText);
}

template <PresetFilePlugin Plugin>
bool SavePresetXMLFile(const Plugin& plugin, const std::string& path,
                       const std::string& presetName) {
  return SavePresetXMLFile(static_cast<const IPluginBase&>(plugin),
                           static_cast<const IXMLPreset&>(plugin), path, presetName);
}

template <PresetFilePlugin Plugin>
bool _LoadPresetXML(Plugin& plugin, const std::string& path, std::string& nameOut,
                    bool storeAsCurrent, bool validateOnly, bool useFilter, bool readData = false,
                    std::string* dataText = nullptr) {
  return _LoadPresetXML(static_cast<IPlugAPIBase&>(plugin), static_cast<IXMLPreset&>(plugin), path,
                        nameOut, storeAsCurrent, validateOnly, useFilter, readData, dataText);
}
