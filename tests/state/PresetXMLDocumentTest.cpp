/*
 * Builds a preset document with one parameter, prints it, and parses the printed text back with
 * the guarded parser, checking that the version, plug-in name, quoted preset name and parameter
 * all survive the round trip.
 */
#include "state/PresetXMLDocument.h"

#include "state/GuardedXmlParse.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PresetXMLDocument, PrintedDocumentParsesBack) {
  TiXmlDocument doc;
  TiXmlElement* list =
      BuildPresetDocument(doc, "Maker", "Plug", PluginVersionText(0x00010203), nullptr, "P\"1");
  AddParamElement(list, "A", 0.25);
  const std::string text = PrintPresetDocument(doc);
  // PluginVersionText turns 0x00010203 into v1.2.3, one field for each of the three low bytes.
  EXPECT_NE(text.find("<PluginVersion>v1.2.3</PluginVersion>"), std::string::npos);
  // The quote in the preset name is printed as an entity inside a single-quoted attribute, so the
  // text parses back to the same name.
  EXPECT_NE(text.find("<Preset name='P&quot;1'>"), std::string::npos);

  TiXmlDocument parsed;
  ASSERT_TRUE(ParseGuardedXmlText(parsed, text, TIXML_DEFAULT_ENCODING));
  const TiXmlElement* root = parsed.FirstChildElement("PresetXMLTree");
  EXPECT_EQ(*FirstChildText(FirstChildNamedElement(root, "PluginName")), "Plug");
  const TiXmlElement* preset = FirstChildNamedElement(root, "Preset");
  EXPECT_EQ(*LeadingNameAttribute(preset), "P\"1");
  std::string seen;
  EXPECT_TRUE(WalkParamElements(FirstParamElement(preset), [&](const char* name, double value) {
    seen += name + std::to_string(value);
  }));
  EXPECT_EQ(seen, "A0.250000");
}

} // namespace
