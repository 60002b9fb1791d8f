#include "state/PresetXMLDocument.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// A text placed so that its last byte, followed by guardBytes zero bytes, ends
// right before an unreadable page: any read past the guard faults.
class GuardPageText {
public:
  GuardPageText(const std::string& text, size_t guardBytes) {
    page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* mapped =
        mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return;
    memory = static_cast<char*>(mapped);
    mprotect(memory + page, page, PROT_NONE);
    start = memory + page - text.size() - guardBytes;
    std::memcpy(start, text.data(), text.size());
    std::memset(start + text.size(), 0, guardBytes);
  }
  ~GuardPageText() {
    if (memory) munmap(memory, 2 * page);
  }
  const char* Text() const { return start; }

private:
  size_t page = 0;
  char* memory = nullptr;
  char* start = nullptr;
};

// An attribute value cut after an odd number of two-byte UTF-8 lead bytes.
const std::string kCutText = "<?xml version=\"1.0\" ?><a n=\"\xDB\xDB\xDB";

TEST(PresetXMLDocument, GuardBytesStopTheParserAtACutSequence) {
  GuardPageText guarded(kCutText, kXmlGuardBytes);
  ASSERT_NE(guarded.Text(), nullptr);
  TiXmlDocument doc;
  doc.Parse(guarded.Text(), nullptr, TIXML_DEFAULT_ENCODING);
  EXPECT_TRUE(doc.Error());

  TiXmlDocument again;
  EXPECT_FALSE(ParsePresetText(again, kCutText, TIXML_DEFAULT_ENCODING));
}

TEST(PresetXMLDocumentDeathTest, ParserReadsPastASingleTerminator) {
  // Why the guard exists: with the terminator alone the parser steps past it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        GuardPageText bare(kCutText, 1);
        TiXmlDocument doc;
        doc.Parse(bare.Text(), nullptr, TIXML_DEFAULT_ENCODING);
      },
      "");
}

TEST(PresetXMLDocument, PrintedDocumentParsesBack) {
  TiXmlDocument doc;
  TiXmlElement* list =
      BuildPresetDocument(doc, "Maker", "Plug", PluginVersionText(0x00010203), nullptr, "P\"1");
  AddParamElement(list, "A", 0.25);
  const std::string text = PrintPresetDocument(doc);
  EXPECT_NE(text.find("<PluginVersion>v1.2.3</PluginVersion>"), std::string::npos);
  EXPECT_NE(text.find("<Preset name='P&quot;1'>"), std::string::npos);

  TiXmlDocument parsed;
  ASSERT_TRUE(ParsePresetText(parsed, text, TIXML_DEFAULT_ENCODING));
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
