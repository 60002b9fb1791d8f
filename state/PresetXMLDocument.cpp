/*
 * Builds and reads the TinyXML preset tree. Writing runs BuildPresetDocument, then AddParamElement
 * for each parameter on the returned "Parameter" element, then PrintPresetDocument. Reading runs
 * CheckedPresetRoot, the name lookup on "Preset", FirstParamElement and WalkParamElements. The
 * lookup helpers return null for anything absent and accept a null parent, so callers chain them
 * and test only once.
 */
#include "state/PresetXMLDocument.h"

#include "state/XmlNumber.h"

#include <cstdio>

namespace {

// LinkEndChild hands each new node to its parent, which deletes it along with the document.
void AddTextElement(TiXmlElement* parent, const char* name, const std::string& text) {
  auto* element = new TiXmlElement(name);
  element->LinkEndChild(new TiXmlText(text));
  parent->LinkEndChild(element);
}

} // namespace

// Major comes from the upper 16 bits, minor and patch from one byte each: 0x00010203 gives
// "v1.2.3".
std::string PluginVersionText(int32_t versionWord) {
  char text[48];
  std::snprintf(text, sizeof text, "v%d.%d.%d", versionWord >> 16, (versionWord >> 8) & 0xFF,
                versionWord & 0xFF);
  return text;
}

TiXmlElement* BuildPresetDocument(TiXmlDocument& doc, const std::string& vendor,
                                  const std::string& pluginName, const std::string& versionText,
                                  const std::string* dataText, const std::string& presetName) {
  doc.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
  auto* root = new TiXmlElement("PresetXMLTree");
  root->SetAttribute("version", "1");
  doc.LinkEndChild(root);
  AddTextElement(root, "PluginVendor", vendor);
  AddTextElement(root, "PluginName", pluginName);
  AddTextElement(root, "PluginVersion", versionText);
  if (dataText != nullptr) AddTextElement(root, "Data", *dataText);
  auto* preset = new TiXmlElement("Preset");
  // "name" must stay the first attribute of "Preset", since LeadingNameAttribute accepts it in no
  // other position.
  preset->SetAttribute("name", presetName);
  root->LinkEndChild(preset);
  auto* parameterList = new TiXmlElement("Parameter");
  preset->LinkEndChild(parameterList);
  return parameterList;
}

void AddParamElement(TiXmlElement* parameterList, const char* name, double value) {
  auto* param = new TiXmlElement("Param");
  param->SetAttribute("name", name);
  param->SetAttribute("val", FormatXmlValue(value));
  parameterList->LinkEndChild(param);
}

std::string PrintPresetDocument(const TiXmlDocument& doc) {
  TiXmlPrinter printer;
  printer.SetIndent("    ");
  printer.SetLineBreak("\n");
  doc.Accept(&printer);
  return printer.Str();
}

const TiXmlElement* CheckedPresetRoot(const TiXmlDocument& doc, const char* vendor,
                                      const std::function<bool(const std::string&)>& nameMatches) {
  const TiXmlElement* root = doc.FirstChildElement("PresetXMLTree");
  if (root == nullptr) return nullptr;
  const std::string* vendorText = FirstChildText(FirstChildNamedElement(root, "PluginVendor"));
  // The vendor must match byte for byte; a vendor element that does not open with text fails.
  if (vendorText == nullptr || *vendorText != vendor) return nullptr;
  const std::string* name = FirstChildText(FirstChildNamedElement(root, "PluginName"));
  if (name == nullptr || !nameMatches(*name)) return nullptr;
  // Only the presence of "PluginVersion" is checked, not its text.
  if (FirstChildNamedElement(root, "PluginVersion") == nullptr) return nullptr;
  return root;
}

const TiXmlElement* FirstChildNamedElement(const TiXmlNode* parent, const char* name) {
  if (parent == nullptr) return nullptr;
  const TiXmlNode* child = parent->FirstChild(name);
  return child != nullptr ? child->ToElement() : nullptr;
}

const std::string* FirstChildText(const TiXmlElement* element) {
  if (element == nullptr) return nullptr;
  const TiXmlNode* child = element->FirstChild();
  const TiXmlText* text = child != nullptr ? child->ToText() : nullptr;
  // An empty element, or one opening with a comment or a child element, gives null.
  return text != nullptr ? &text->ValueStr() : nullptr;
}

const std::string* LeadingNameAttribute(const TiXmlElement* element) {
  if (element == nullptr) return nullptr;
  const TiXmlAttribute* attribute = element->FirstAttribute();
  // e.g. <Preset id="1" name="A"> gives null because "name" is not first.
  if (attribute == nullptr || attribute->NameTStr() != "name") return nullptr;
  return &attribute->ValueStr();
}

const TiXmlElement* FirstParamElement(const TiXmlElement* preset) {
  if (preset == nullptr) return nullptr;
  const TiXmlNode* parameterList = preset->FirstChild("Parameter");
  if (parameterList == nullptr) return nullptr;
  // The list must open with an element: a comment or text in front of the
  // first "Param" makes it no parameter list.
  const TiXmlNode* first = parameterList->FirstChild();
  return first != nullptr ? first->ToElement() : nullptr;
}

bool WalkParamElements(const TiXmlElement* first,
                       const std::function<void(const char* name, double value)>& visit) {
  for (const TiXmlElement* element = first; element != nullptr;
       element = element->NextSiblingElement()) {
    // Any other element ends the walk with false, after the earlier Params were already visited.
    if (element->ValueStr() != "Param") return false;
    const char* name = element->Attribute("name");
    // Params without a name, or with an empty one, are skipped and the walk goes on.
    if (name == nullptr || name[0] == '\0') continue;
    double value = 0.0;
    // The result of ParseXmlValue is not tested: a Param is visited whatever its "val" holds,
    // starting from 0.0.
    ParseXmlValue(element->Attribute("val"), value);
    visit(name, value);
  }
  return true;
}
