#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include <tinyxml.h>

// The XML document that carries parameter values in the state chunk and in
// preset files: who made it, which plug-in and version wrote it, a preset name
// and one "Param" element per parameter with its name and plain value.

// "v<major>.<minor>.<bug fix>" from the version word (major in bits 16 and up).
std::string PluginVersionText(int32_t versionWord);

// Builds the document up to the empty "Parameter" element and returns that
// element. dataText, when given, adds a "Data" element before "Preset".
TiXmlElement* BuildPresetDocument(TiXmlDocument& doc, const std::string& vendor,
                                  const std::string& pluginName, const std::string& versionText,
                                  const std::string* dataText, const std::string& presetName);

// Appends one self-closing "Param" element with the name and the value as "%f".
void AddParamElement(TiXmlElement* parameterList, const char* name, double value);

// The printed document: four-space indent, "\n" after every line.
std::string PrintPresetDocument(const TiXmlDocument& doc);

// --- Reading ---

// The "PresetXMLTree" root of doc when its "PluginVendor" text equals vendor,
// its "PluginName" text passes nameMatches and it has a "PluginVersion"
// element; else null.
const TiXmlElement* CheckedPresetRoot(const TiXmlDocument& doc, const char* vendor,
                                      const std::function<bool(const std::string&)>& nameMatches);

// The first child of parent named name, when that child is an element; else null.
const TiXmlElement* FirstChildNamedElement(const TiXmlNode* parent, const char* name);

// The text of the element's first child when that child is a text; else null.
const std::string* FirstChildText(const TiXmlElement* element);

// The value of the element's first attribute when that attribute is "name"; else null.
const std::string* LeadingNameAttribute(const TiXmlElement* element);

// The first child of the "Parameter" child of preset when that child is an
// element; null otherwise (also when a comment or text comes first).
const TiXmlElement* FirstParamElement(const TiXmlElement* preset);

// Visits "Param" elements from first through its following sibling elements,
// passing over comments and texts. Elements without a non-empty "name" are
// skipped; the value is 0.0 when "val" is missing or holds no number. Returns
// false as soon as an element of another name is met.
bool WalkParamElements(const TiXmlElement* first,
                       const std::function<void(const char* name, double value)>& visit);
