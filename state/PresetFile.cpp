/*
 * Loads and saves preset files. Saving builds the document from the live parameter values, prints
 * it in full and then writes the bytes. Loading reads the file with line ends normalised, parses
 * it, checks vendor, plug-in name and version, reads the leading "name" of "Preset" and walks the
 * "Param" elements. Each element is matched to a parameter by name, so their order is free and
 * unknown names are skipped. The values go into either the live parameters (_LoadPresetXML) or a
 * caller's array (LoadPresetXML2ParamArray).
 */
#include "state/PresetFile.h"

#include "framework/AnsiCodePage.h"
#include "framework/IPlugAPIBase.h"
#include "framework/PlatformFiles.h"
#include "state/GuardedXmlParse.h"
#include "state/IXMLParameters.h"
#include "state/PresetXMLDocument.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

constexpr const char* kDefaultPresetName = "default";
constexpr const char* kPresetExtension = ".mtp";
// Fits the index, name and value handed to TraceXmlParam.
constexpr const char* kTraceFormat = "%d %s %f";

// Reads a regular file whole, with CR LF and lone CR turned into LF as the XML
// loader does for files.
bool ReadPresetFileText(const std::string& path, std::string& text) {
  FilePtr file(OpenFileForReading(path));
  if (!file) return false;

  std::string raw;
  char buffer[8192];
  size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) raw.append(buffer, count);
  // The loop also ends on a read error, which ferror tells apart from the end of file, so partial
  // text is never parsed.
  if (std::ferror(file.get())) return false;

  text.clear();
  text.reserve(raw.size());
  // e.g. "a\r\nb\rc" becomes "a\nb\nc".
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r') {
      text += '\n';
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
    } else {
      text += raw[i];
    }
  }
  return true;
}

// Loads a preset file in the legacy 8-bit encoding: bytes are taken as they
// stand, so a leading UTF-8 byte-order mark makes the document unreadable.
bool LoadPresetDocument(const std::string& path, TiXmlDocument& doc) {
  std::string text;
  if (!ReadPresetFileText(path, text)) return false;
  return ParseGuardedXmlText(doc, std::move(text), TIXML_ENCODING_LEGACY);
}

// The root of a document of this maker and plug-in with a "PluginVersion"
// element, or null.
const TiXmlElement* CheckPresetFileHeader(const TiXmlDocument& doc, const IPluginBase& plugin,
                                          const IXMLPreset& options) {
  // The lambda lets the alternative names of the options pass as well as the plug-in's own.
  return CheckedPresetRoot(doc, plugin.GetMfrName(), [&](const std::string& name) {
    return MatchesPluginName(plugin, options, name);
  });
}

bool FilterAdmits(const IPluginBase& plugin, const IXMLPreset& options, int paramIdx) {
  // The parameter's flag only decides when the list opens with -2.
  return ParamFilterAdmits(options.presetFilter, paramIdx, plugin.GetParam(paramIdx)->FilterFlag());
}

bool WritePresetFile(const IPluginBase& plugin, const IXMLPreset& options, const std::string& path,
                     const std::string& presetName, bool useFilter, const std::string* dataText) {
  TiXmlDocument doc;
  const std::string pluginName =
      options.pluginNameOverride.empty() ? plugin.GetPluginName() : options.pluginNameOverride;
  const std::string versionText = options.pluginVersionOverride.empty()
                                      ? PluginVersionText(plugin.GetPluginVersion())
                                      : options.pluginVersionOverride;
  TiXmlElement* parameterList = BuildPresetDocument(doc, plugin.GetMfrName(), pluginName,
                                                    versionText, dataText, Utf8ToAnsi(presetName));
  const bool filtered = useFilter && options.usePresetFilter;
  for (int i = 0; i < plugin.NParams(); ++i) {
    // Saving tests with ParamFilterLists, so only the indices the list names are written; the flag
    // rule of a list opening with -2 does not apply here.
    if (filtered && !ParamFilterLists(options.presetFilter, i)) continue;
    const IParam* param = plugin.GetParam(i);
    TraceXmlParam("SavePresetXMLFile", __LINE__, kTraceFormat, i, param->GetParamName(),
                  param->Value());
    AddParamElement(parameterList, param->GetParamName(), param->Value());
  }
  // The text is complete before the file is opened, so only opening and writing can fail
  // afterwards.
  const std::string text = PrintPresetDocument(doc);

  std::FILE* file = OpenFileForWriting(path);
  if (file == nullptr) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose runs even after a failed write, and its own failure, such as a failed flush, also makes
  // the result false.
  ok = std::ferror(file) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  return ok;
}

} // namespace

std::string DefaultPresetPath(const std::string& folder) {
  // e.g. "presets" gives "presets/default.mtp".
  return folder + kPathSeparator + kDefaultPresetName + kPresetExtension;
}

#if defined(VANTO_BUILD_AAX)
bool SavePresetXMLFile(const IPluginBase& plugin, const IXMLPreset& options,
                       const std::string& path, const std::string& presetName, bool useFilter,
                       bool writeData, const std::string& dataText) {
  // With writeData, even an empty dataText gives an empty "Data" element.
  return WritePresetFile(plugin, options, path, presetName, useFilter,
                         writeData ? &dataText : nullptr);
}
#else
bool SavePresetXMLFile(const IPluginBase& plugin, const IXMLPreset& options,
                       const std::string& path, const std::string& presetName) {
  return WritePresetFile(plugin, options, path, presetName, false, nullptr);
}
#endif

bool SaveDefaultPreset(const IPluginBase& plugin, const IXMLPreset& options,
                       const std::string& folder, [[maybe_unused]] bool useFilter,
                       [[maybe_unused]] bool writeData,
                       [[maybe_unused]] const std::string& dataText) {
#if defined(VANTO_BUILD_AAX)
  return SavePresetXMLFile(plugin, options, DefaultPresetPath(folder), "Init", useFilter, writeData,
                           dataText);
#else
  return SavePresetXMLFile(plugin, options, DefaultPresetPath(folder), "Init");
#endif
}

bool _LoadPresetXML(IPlugAPIBase& plugin, const IXMLPreset& options, const std::string& path,
                    std::string& nameOut, bool storeAsCurrent, bool validateOnly, bool useFilter,
                    [[maybe_unused]] bool readData, [[maybe_unused]] std::string* dataText) {
  // Admitted parameters go back to their defaults before the file is opened, so those the file
  // leaves out do not keep older values. They stay reset when the load then fails. This step
  // ignores useFilter.
  if (!validateOnly && options.usePresetFilter) {
    for (int i = 0; i < plugin.NParams(); ++i) {
      IParam* param = plugin.GetParam(i);
      if (FilterAdmits(plugin, options, i)) param->SetPlainValue(param->DefaultValue());
    }
  }

  TiXmlDocument doc;
  if (!LoadPresetDocument(path, doc)) return false;
  const TiXmlElement* root = CheckPresetFileHeader(doc, plugin, options);
  if (root == nullptr) return false;

#if defined(VANTO_BUILD_AAX)
  if (readData && dataText != nullptr) {
    // "Data" is read before "Preset" is checked, so dataText can be set by a file that fails
    // afterwards.
    if (const TiXmlElement* data = FirstChildNamedElement(root, "Data")) {
      const std::string* text = FirstChildText(data);
      *dataText = text != nullptr ? *text : std::string();
    }
  }
#endif

  const TiXmlElement* preset = FirstChildNamedElement(root, "Preset");
  const std::string* presetName = LeadingNameAttribute(preset);
  // A "Preset" that is missing, or that does not open with a "name" attribute, fails here before
  // nameOut is touched.
  if (presetName == nullptr) return false;
  nameOut = AnsiToUtf8(*presetName);

  const TiXmlElement* first = FirstParamElement(preset);
  if (first == nullptr) return false;
  const bool filtered = useFilter && options.usePresetFilter;
  const bool complete = WalkParamElements(first, [&](const char* name, double value) {
    const int idx = FindParamByName(plugin, name);
    if (idx < 0) return;
    IParam* param = plugin.GetParam(idx);
    TraceXmlParam("_LoadPresetXML", __LINE__, kTraceFormat, idx, name, param->Value());
    // storeAsCurrent stores every named parameter, whatever validateOnly or the filter say.
    // Otherwise validateOnly stores none, and the filter, when on, skips the parameters it does
    // not admit.
    const bool store =
        storeAsCurrent || (!validateOnly && (!filtered || FilterAdmits(plugin, options, idx)));
    if (store) param->SetPlainValue(value);
  });
  // Values set before the walk stopped stay set.
  if (!complete) return false;

  // Only the current preset takes the state and name here; no recall and no send follow.
  if (storeAsCurrent) {
    plugin.ModifyCurrentPreset(nameOut.c_str());
    return true;
  }
  if (validateOnly) return true;
  // The current preset takes the loaded values before RestorePreset recalls it, so the recall
  // applies these values; the name is stored again after the recall.
  plugin.ModifyCurrentPreset(nameOut.c_str());
  plugin.RestorePreset(plugin.GetCurrentPresetIdx());
  plugin.ModifyCurrentPreset(nameOut.c_str());
  plugin.SendAllParamsToHostAndUI();
  return true;
}

bool LoadDefaultPreset(IPlugAPIBase& plugin, const IXMLPreset& options, const std::string& folder,
                       bool useFilter, bool readData, std::string* dataText) {
  std::string name;
  return _LoadPresetXML(plugin, options, DefaultPresetPath(folder), name, true, false, useFilter,
                        readData, dataText);
}

bool LoadPresetXML2ParamArray(const IPluginBase& plugin, const IXMLPreset& options,
                              const std::string& path, std::span<double> values,
                              std::string& nameOut, bool useFilter) {
  TiXmlDocument doc;
  if (!LoadPresetDocument(path, doc)) return false;
  // e.g. 10 parameters and 8 values give count 8, and Params with indices 8 and 9 are skipped.
  const int count = std::min(plugin.NParams(), static_cast<int>(values.size()));
  // As in _LoadPresetXML, the reset comes before the header check and ignores useFilter; elements
  // outside count are left alone.
  if (options.usePresetFilter) {
    for (int i = 0; i < count; ++i)
      if (FilterAdmits(plugin, options, i))
        values[static_cast<size_t>(i)] = plugin.GetParam(i)->DefaultValue();
  }

  const TiXmlElement* root = CheckPresetFileHeader(doc, plugin, options);
  if (root == nullptr) return false;
  const TiXmlElement* preset = FirstChildNamedElement(root, "Preset");
  const std::string* presetName = LeadingNameAttribute(preset);
  if (presetName == nullptr) return false;
  nameOut = *presetName;

  const TiXmlElement* first = FirstParamElement(preset);
  if (first == nullptr) return false;
  const bool filtered = useFilter && options.usePresetFilter;
  return WalkParamElements(first, [&](const char* name, double value) {
    const int idx = FindParamByName(plugin, name);
    if (idx < 0 || idx >= count) return;
    TraceXmlParam("LoadPresetXML2ParamArray", __LINE__, kTraceFormat, idx, name,
                  plugin.GetParam(idx)->Value());
    if (!filtered || FilterAdmits(plugin, options, idx)) values[static_cast<size_t>(idx)] = value;
  });
}
