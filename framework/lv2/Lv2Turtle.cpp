/*
 * Writes the LV2 bundle's three Turtle files (manifest, plug-in description, presets) from the
 * port layout, the plug-in's names and version, and its presets. WriteLv2Bundle builds each text
 * in memory. WritePort, WriteGroups and WriteGroupMembership emit the port and group triples,
 * while TurtleDecimal and TurtleString format the literals. CollectPresets restores every preset
 * on the plug-in to read its values, so the plug-in's parameters are left as the last restored
 * preset set them. The files are written in a fixed order, and the first failure stops the rest
 * with error set.
 */
#include "framework/lv2/Lv2Turtle.h"

#include "core/IParam.h"
#include "framework/HostParamInfo.h"
#include "framework/lv2/IPlugLV2.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

constexpr const char* kPrefixes =
    "@prefix atom:   <http://lv2plug.in/ns/ext/atom#> .\n"
    "@prefix bufsz:  <http://lv2plug.in/ns/ext/buf-size#> .\n"
    "@prefix doap:   <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf:   <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2:    <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix opts:   <http://lv2plug.in/ns/ext/options#> .\n"
    "@prefix patch:  <http://lv2plug.in/ns/ext/patch#> .\n"
    "@prefix pg:     <http://lv2plug.in/ns/ext/port-groups#> .\n"
    "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
    "@prefix pset:   <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdf:    <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs:   <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix rsz:    <http://lv2plug.in/ns/ext/resize-port#> .\n"
    "@prefix state:  <http://lv2plug.in/ns/ext/state#> .\n"
    "@prefix ui:     <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix units:  <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid:   <http://lv2plug.in/ns/ext/urid#> .\n\n";

// Room for the editor settings the plug-in sends in one block.
constexpr int kMessagesOutMinimumSize = 4096;

// One preset as written: its URI below the plug-in's, its name, and pairs of control-port symbol
// and parameter value.
struct PresetEntry {
  std::string uri;
  std::string name;
  std::vector<std::pair<std::string, double>> portValues;
};

// The URI of a port group: the plug-in's with the group's symbol.
std::string GroupUri(const std::string& pluginUri, const Lv2PortGroup& group) {
  // For a plug-in URI U and a group "out2", this gives <U#group_out2>.
  return "<" + pluginUri + "#group_" + group.symbol + ">";
}

// An audio port's group and its place in it.
void WriteGroupMembership(std::ostream& out, const Lv2Port& port, const Lv2PortLayout& layout,
                          const std::string& pluginUri) {
  // Ports outside any group (group -1) get no group triples.
  if (port.group < 0) return;
  const Lv2PortGroup& group = layout.groups[static_cast<size_t>(port.group)];
  out << "        pg:group " << GroupUri(pluginUri, group) << " ;\n";
  // Only mono and stereo groups give a channel designation; ports of wider groups carry just
  // pg:group.
  if (group.channels == 2)
    out << "        lv2:designation " << (port.channelInGroup == 0 ? "pg:left" : "pg:right")
        << " ;\n";
  else if (group.channels == 1)
    out << "        lv2:designation pg:center ;\n";
}

// The groups, a stereo bus as a pg:StereoGroup; the side chain names the main input it goes with.
void WriteGroups(std::ostream& out, const Lv2PortLayout& layout, const std::string& pluginUri) {
  const Lv2PortGroup* mainInput = nullptr;
  for (const Lv2PortGroup& group : layout.groups) {
    // The first input group that is not a side chain becomes the main input. Input groups are
    // listed main bus first, so it is set before any side-chain group is reached; a side chain
    // with no main input before it gets no pg:sideChainOf.
    if (group.input && !group.sideChain && mainInput == nullptr) mainInput = &group;
    out << "\n"
        << GroupUri(pluginUri, group) << "\n    a "
        << (group.input ? "pg:InputGroup" : "pg:OutputGroup") << " , "
        << (group.channels == 2   ? "pg:StereoGroup"
            : group.channels == 1 ? "pg:MonoGroup"
                                  : "pg:Group")
        << " ;\n";
    if (group.sideChain && mainInput != nullptr)
      out << "    pg:sideChainOf " << GroupUri(pluginUri, *mainInput) << " ;\n";
    out << "    lv2:symbol " << TurtleString(group.symbol) << " ;\n"
        << "    lv2:name " << TurtleString(group.name) << " .\n";
  }
}

// Each port is a blank node in the lv2:port list. With last set it ends the list with " ." instead
// of " ,".
void WritePort(std::ostream& out, const Lv2Port& port, const Lv2PortLayout& layout,
               const std::string& pluginUri, bool last) {
  out << "    [\n";
  switch (port.kind) {
  case Lv2Port::Kind::AudioIn:
    out << "        a lv2:InputPort , lv2:AudioPort ;\n";
    if (port.sideChain) out << "        lv2:portProperty lv2:isSideChain ;\n";
    WriteGroupMembership(out, port, layout, pluginUri);
    break;
  case Lv2Port::Kind::AudioOut:
    out << "        a lv2:OutputPort , lv2:AudioPort ;\n";
    WriteGroupMembership(out, port, layout, pluginUri);
    break;
  case Lv2Port::Kind::Param: {
    // paramIdx indexes params directly, since params holds every parameter by its index.
    const HostParamInfo& info = layout.params[static_cast<size_t>(port.paramIdx)];
    out << "        a lv2:InputPort , lv2:ControlPort ;\n"
        << "        lv2:default " << TurtleDecimal(info.defaultValue) << " ;\n"
        << "        lv2:minimum " << TurtleDecimal(info.minValue) << " ;\n"
        << "        lv2:maximum " << TurtleDecimal(info.maxValue) << " ;\n";
    std::vector<const char*> properties;
    if (info.integer) properties.push_back("lv2:integer");
    if (info.isList) properties.push_back("lv2:enumeration");
    if (info.logarithmic) properties.push_back("pprops:logarithmic");
    // The properties are joined with " , ", so integer plus enumeration gives "lv2:portProperty
    // lv2:integer , lv2:enumeration ;". With no properties, no line is written.
    for (size_t i = 0; i < properties.size(); ++i)
      out << (i == 0 ? "        lv2:portProperty " : " , ") << properties[i]
          << (i + 1 == properties.size() ? " ;\n" : "");
    if (info.unit == HostParamInfo::Unit::Hertz) out << "        units:unit units:hz ;\n";
    if (info.unit == HostParamInfo::Unit::Decibel) out << "        units:unit units:db ;\n";
    // Each value text becomes a scale point with its label and its value, joined the same way as
    // the properties.
    for (size_t i = 0; i < info.valueTexts.size(); ++i)
      out << (i == 0 ? "        lv2:scalePoint " : " , ") << "[ rdfs:label "
          << TurtleString(info.valueTexts[i].second) << " ; rdf:value "
          << TurtleDecimal(info.valueTexts[i].first) << " ]"
          << (i + 1 == info.valueTexts.size() ? " ;\n" : "");
    break;
  }
  case Lv2Port::Kind::Enabled:
    out << "        a lv2:InputPort , lv2:ControlPort ;\n"
        << "        lv2:designation lv2:enabled ;\n"
        << "        lv2:portProperty lv2:toggled , lv2:integer ;\n"
        << "        lv2:default 1 ;\n        lv2:minimum 0 ;\n        lv2:maximum 1 ;\n";
    break;
  case Lv2Port::Kind::Latency:
    // The maximum of 384000 equals IPlugLV2::kMaxSampleRate.
    out << "        a lv2:OutputPort , lv2:ControlPort ;\n"
        << "        lv2:designation lv2:latency ;\n"
        << "        lv2:portProperty lv2:reportsLatency , lv2:integer ;\n"
        << "        units:unit units:frame ;\n"
        << "        lv2:minimum 0 ;\n        lv2:maximum 384000 ;\n";
    break;
  // The message ports carry the plug-in's own patch:Set messages between
  // its two halves: not designated as the host's control ports, so that
  // hosts neither send their own messages there nor read the plug-in's.
  case Lv2Port::Kind::MessagesIn:
    out << "        a lv2:InputPort , atom:AtomPort ;\n"
        << "        atom:bufferType atom:Sequence ;\n"
        << "        lv2:portProperty lv2:connectionOptional ;\n";
    break;
  case Lv2Port::Kind::MessagesOut:
    out << "        a lv2:OutputPort , atom:AtomPort ;\n"
        << "        atom:bufferType atom:Sequence ;\n"
        << "        lv2:portProperty lv2:connectionOptional ;\n"
        << "        rsz:minimumSize " << kMessagesOutMinimumSize << " ;\n";
    break;
  }
  // Every kind ends with its index, symbol and name. The name line has no ";" because it closes
  // the blank node.
  out << "        lv2:index " << port.index << " ;\n"
      << "        lv2:symbol " << TurtleString(port.symbol) << " ;\n"
      << "        lv2:name " << TurtleString(port.name) << "\n"
      << (last ? "    ] .\n" : "    ] ,\n");
}

std::vector<PresetEntry> CollectPresets(IPlugLV2& plugin, const Lv2PortLayout& layout,
                                        const std::string& pluginUri) {
  std::vector<PresetEntry> presets;
  std::vector<std::string> taken;
  // Presets that are missing, not initialized, or fail to restore are skipped and get no entry.
  for (int i = 0; i < plugin.NPresets(); ++i) {
    const PresetRecord* record = plugin.GetPreset(i);
    if (record == nullptr || !record->initialized) continue;
    if (!plugin.RestorePreset(i)) continue;
    PresetEntry preset;
    preset.name = record->name;
    // Ids must be unique within the bundle. Two presets whose names give the same symbol S become
    // preset_S and preset_S_2, and a third becomes preset_S_3.
    std::string id = "preset_" + HostParamSymbol(preset.name);
    const std::string base = id;
    for (int n = 2; std::find(taken.begin(), taken.end(), id) != taken.end(); ++n)
      id = base + "_" + std::to_string(n);
    taken.push_back(id);
    preset.uri = pluginUri + "#" + id;
    // Values follow the layout's port order, cover only Param ports, and are read after the
    // restore above.
    for (const Lv2Port& port : layout.ports)
      if (port.kind == Lv2Port::Kind::Param)
        preset.portValues.emplace_back(port.symbol, plugin.GetParam(port.paramIdx)->Value());
    presets.push_back(std::move(preset));
  }
  return presets;
}

bool WriteFile(const std::string& path, const std::string& text, std::string& error) {
  // trunc replaces any earlier file. The stream is checked after close, so both write and close
  // failures report the path.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

} // namespace

// Non-finite values are written as 0.0. Fixed notation avoids exponents, and ".0" is appended so
// Turtle reads a decimal: 3 gives "3.0". A negative zero comes out as "-0.0" and is turned into
// "0.0".
std::string TurtleDecimal(double value) {
  if (!std::isfinite(value)) value = 0.0;
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  std::string text(buffer, result.ptr);
  if (text.find('.') == std::string::npos) text += ".0";
  if (text == "-0.0") text = "0.0";
  return text;
}

// Quote and backslash are escaped with a backslash, newline and carriage return become \n and \r,
// and every other byte is copied as it is.
std::string TurtleString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\')
      out += '\\', out += c;
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out + "\"";
}

bool WriteLv2Bundle(IPlugLV2& plugin, const Lv2BundleNames& names, const std::string& folder,
                    std::string& error) {
  const Lv2PortLayout& layout = plugin.PortLayout();
  const std::string plugin_ = "<" + names.pluginUri + ">";
  const std::string ui_ = "<" + names.uiUri + ">";
  // The version's bits 8 to 15 give the minor version and bits 0 to 7 the micro version. For
  // 0x010203 that is minor 2, micro 3; higher bits are not written.
  const int version = plugin.GetPluginVersion();
  // Collected before any text is built, so the manifest and the presets file list the same presets
  // and URIs.
  const std::vector<PresetEntry> presets = CollectPresets(plugin, layout, names.pluginUri);

  // The manifest names the plug-in and UI binaries and lists every preset, each pointing to the
  // files that hold the full descriptions.
  std::ostringstream manifest;
  manifest << kPrefixes << plugin_ << "\n    a lv2:Plugin ;\n    lv2:binary <" << names.pluginBinary
           << "> ;\n    rdfs:seeAlso <" << names.pluginFile << "> .\n\n"
           << ui_ << "\n    a ui:X11UI ;\n    ui:binary <" << names.uiBinary
           << "> ;\n    rdfs:seeAlso <" << names.pluginFile << "> .\n";
  // The manifest repeats each preset's label next to the presets file that holds its values.
  for (const PresetEntry& preset : presets)
    manifest << "\n<" << preset.uri << ">\n    a pset:Preset ;\n    lv2:appliesTo " << plugin_
             << " ;\n    rdfs:label " << TurtleString(preset.name) << " ;\n    rdfs:seeAlso <"
             << names.presetsFile << "> .\n";

  // The description covers the plug-in, its ports and groups, and the UI.
  std::ostringstream description;
  // Classed as an equaliser, as the VST 3 deliverable's "Fx|EQ", so that hosts
  // list it with the effects.
  description << kPrefixes << plugin_ << "\n    a lv2:Plugin , lv2:EQPlugin , doap:Project ;\n"
              << "    doap:name " << TurtleString(plugin.GetPluginName()) << " ;\n"
              << "    doap:maintainer [ foaf:name " << TurtleString(plugin.GetMfrName()) << " ] ;\n"
              << "    lv2:minorVersion " << ((version >> 8) & 0xFF) << " ;\n"
              << "    lv2:microVersion " << (version & 0xFF) << " ;\n"
              << "    lv2:project [ doap:name " << TurtleString(plugin.GetProductName()) << " ] ;\n"
              << "    lv2:optionalFeature lv2:hardRTCapable , urid:map , opts:options ;\n"
              << "    opts:supportedOption bufsz:maxBlockLength , bufsz:nominalBlockLength ;\n"
              << "    lv2:extensionData state:interface ;\n"
              << "    ui:ui " << ui_ << " ;\n";
  // The first group of each direction is the main bus.
  for (bool input : {true, false})
    for (const Lv2PortGroup& group : layout.groups)
      if (group.input == input) {
        // Only the first group of each direction is named; break stops after it.
        description << "    " << (input ? "pg:mainInput " : "pg:mainOutput ")
                    << GroupUri(names.pluginUri, group) << " ;\n";
        break;
      }
  description << "    lv2:port\n";
  for (const Lv2Port& port : layout.ports)
    WritePort(description, port, layout, names.pluginUri, port.index + 1 == layout.NPorts());
  WriteGroups(description, layout, names.pluginUri);
  // The UI asks for port notifications on the messages-out port, so the host passes the plug-in's
  // atom:Object messages to the UI's port event.
  description << "\n"
              << ui_ << "\n    a ui:X11UI ;\n"
              << "    lv2:requiredFeature ui:parent , ui:idleInterface ;\n"
              << "    lv2:optionalFeature ui:resize , ui:touch , urid:map ;\n"
              << "    lv2:extensionData ui:idleInterface , ui:showInterface ;\n"
              << "    ui:portNotification [\n        ui:plugin " << plugin_
              << " ;\n        lv2:symbol "
              << TurtleString(layout.ports[layout.messagesOutPort].symbol)
              << " ;\n        ui:notifyType atom:Object\n    ] .\n";

  std::ostringstream presetText;
  presetText << kPrefixes;
  // Each preset lists every control port's symbol and value as a blank node. The values are joined
  // with " , " and the preset is closed with " .".
  for (const PresetEntry& preset : presets) {
    presetText << "<" << preset.uri << ">\n    a pset:Preset ;\n    lv2:appliesTo " << plugin_
               << " ;\n    rdfs:label " << TurtleString(preset.name) << " ;\n    lv2:port";
    for (size_t i = 0; i < preset.portValues.size(); ++i)
      presetText << (i == 0 ? " [\n" : " , [\n") << "        lv2:symbol "
                 << TurtleString(preset.portValues[i].first) << " ;\n        pset:value "
                 << TurtleDecimal(preset.portValues[i].second) << "\n    ]";
    presetText << " .\n\n";
  }

  // && stops at the first failed write: the manifest is written first, then the description, then
  // the presets. error then names the file that failed.
  return WriteFile(folder + "/manifest.ttl", manifest.str(), error) &&
         WriteFile(folder + "/" + names.pluginFile, description.str(), error) &&
         WriteFile(folder + "/" + names.presetsFile, presetText.str(), error);
}
