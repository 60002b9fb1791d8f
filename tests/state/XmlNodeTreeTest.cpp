/*
 * Checks ParseXmlNodeTree, which parses a length-delimited XML text with TinyXML and mirrors it as
 * XmlNode records owned by the returned XmlNodeTree. Each node carries a kind, name, text,
 * attribute list, first child and next sibling. GetXmlTreeRoot gives the first element,
 * FindXmlAttribute and GetXmlAttributeCopy look up attributes without regard to case, and
 * ReleaseXmlNodeTree frees the document and the records. Strings from GetXmlAttributeCopy and
 * CopyXmlText are separate buffers that the caller frees with FreeXmlText.
 */
#include "state/XmlNodeTree.h"

#include "support/GuardPageText.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>
#include <string>

namespace {

// Passes the string's own length, which ParseXmlNodeTree requires to be exact.
std::unique_ptr<XmlNodeTree> Parse(const std::string& text, const char* name = nullptr) {
  return ParseXmlNodeTree(text.c_str(), static_cast<int32_t>(text.size()), name);
}

// A declaration, a root with two attributes and three children, and a comment after the root, so
// every node kind appears.
const char* const presetText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<Preset Name=\"Init\" version=\"2\">\n"
                               "  <Param id=\"Dim\" value=\"-20.0\"/>\n"
                               "  <!-- mid band -->\n"
                               "  <Label>Mid band</Label>\n"
                               "</Preset>\n"
                               "<!-- after the root -->\n";

TEST(XmlNodeTree, SmallDocumentGivesKindsNamesTextsAndAttributes) {
  auto tree = Parse(presetText, "preset.mtp");
  ASSERT_NE(tree, nullptr);
  // The document's value holds the name given to the parse.
  EXPECT_STREQ(tree->document->Value(), "preset.mtp");

  // The declaration is skipped: the root is the first element.
  const XmlNode* root = GetXmlTreeRoot(tree.get());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->kind, XmlElementNode);
  EXPECT_STREQ(root->name, "Preset");
  // An element node carries no text of its own; text sits in a text-node child.
  EXPECT_EQ(root->text, nullptr);

  // Attributes in document order, each its own first child, kind 0.
  const XmlNode* attribute = root->attributes;
  ASSERT_NE(attribute, nullptr);
  EXPECT_EQ(attribute->kind, XmlOtherNode);
  EXPECT_STREQ(attribute->name, "Name");
  EXPECT_STREQ(attribute->text, "Init");
  // An attribute's firstChild points at itself, so following firstChild from an attribute never
  // leaves it.
  EXPECT_EQ(attribute->firstChild, attribute);
  ASSERT_NE(attribute->next, nullptr);
  EXPECT_STREQ(attribute->next->name, "version");
  EXPECT_STREQ(attribute->next->text, "2");
  EXPECT_EQ(attribute->next->next, nullptr);

  // Children: an empty element, a comment, an element holding text.
  const XmlNode* param = root->firstChild;
  ASSERT_NE(param, nullptr);
  EXPECT_EQ(param->kind, XmlElementNode);
  EXPECT_STREQ(param->name, "Param");
  EXPECT_EQ(param->firstChild, nullptr);
  // Looking up an upper-case name finds the lower-case attribute.
  EXPECT_STREQ(FindXmlAttribute(param, "VALUE")->text, "-20.0");

  const XmlNode* comment = param->next;
  ASSERT_NE(comment, nullptr);
  EXPECT_EQ(comment->kind, XmlOtherNode);
  // A comment keeps neither a name nor a text in the tree.
  EXPECT_EQ(comment->name, nullptr);
  EXPECT_EQ(comment->text, nullptr);
  EXPECT_EQ(comment->attributes, nullptr);

  const XmlNode* label = comment->next;
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->kind, XmlElementNode);
  EXPECT_STREQ(label->name, "Label");
  EXPECT_EQ(label->attributes, nullptr);
  EXPECT_EQ(label->next, nullptr);
  ASSERT_NE(label->firstChild, nullptr);
  EXPECT_EQ(label->firstChild->kind, XmlTextNode);
  // The text child holds the element's contents, while the element itself carries the name.
  EXPECT_STREQ(label->firstChild->text, "Mid band");
  EXPECT_EQ(label->firstChild->name, nullptr);

  // The top-level comment after the root element follows it.
  ASSERT_NE(root->next, nullptr);
  EXPECT_EQ(root->next->kind, XmlOtherNode);
  EXPECT_EQ(root->next->next, nullptr);
}

TEST(XmlNodeTree, ParseChecksTheLengthAndReportsErrors) {
  const std::string element = "<a>text</a>";
  struct Case {
    const char* label;
    const char* text;
    int32_t length;
    bool parses;
  };
  // The length must match the text exactly: 10 and 12 both fail for the 11-character element. The
  // 3-byte order mark plus four characters gives the accepted length of 7.
  const Case cases[] = {
      {"exact length", element.c_str(), 11, true},
      {"one less than the real length", element.c_str(), 10, false},
      {"one more than the real length", element.c_str(), 12, false},
      {"negative length", element.c_str(), -1, false},
      {"no text", nullptr, 0, false},
      {"empty text", "", 0, false},
      {"mismatched end tag", "<a><b></a>", 10, false},
      {"UTF-8 byte order mark", "\xEF\xBB\xBF<a/>", 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ParseXmlNodeTree(c.text, c.length, "doc") != nullptr, c.parses);
  }

  // TinyXML accepts a document without an element; the tree then has no root.
  auto declarationOnly = Parse("<?xml version=\"1.0\"?>");
  ASSERT_NE(declarationOnly, nullptr);
  EXPECT_EQ(GetXmlTreeRoot(declarationOnly.get()), nullptr);
}

// A UTF-8 text (by its byte-order mark or its declaration) that ends inside a
// multi-byte sequence, with nothing readable after the caller's terminator:
// the parse refuses it without reading on.
TEST(XmlNodeTree, ATextCutInsideASequenceIsRefusedWithoutReadingPastIt) {
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  const std::string bom = "\xEF\xBB\xBF";
  // The cuts end in an attribute value, inside a comment and in element content; two are marked
  // UTF-8 by the byte-order mark and two by the declaration.
  for (const std::string& cut : {bom + "<a n=\"\xDB\xDB\xDB", bom + "<a><!--\xD6",
                                 declaration + "<a n=\"\xDB\xDB\xDB", declaration + "<a>\xF0"}) {
    SCOPED_TRACE(cut);
    // The parse gets the cut's exact length and the buffer GuardPageText provides, and must return
    // null.
    GuardPageText text(cut, 1);
    ASSERT_NE(text.Text(), nullptr);
    EXPECT_EQ(ParseXmlNodeTree(text.Text(), static_cast<int32_t>(cut.size()), nullptr), nullptr);
  }
}

TEST(XmlNodeTree, DeclarationAndOneElementGiveAnElementRootWithItsText) {
  auto tree = Parse("<?xml version=\"1.0\"?><Name>VANTOnogpu</Name>");
  ASSERT_NE(tree, nullptr);
  EXPECT_STREQ(tree->document->Value(), ""); // no document name given
  const XmlNode* root = GetXmlTreeRoot(tree.get());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->kind, XmlElementNode);
  // The declaration is not the root, the root has no sibling, and its single child is the text.
  EXPECT_EQ(root->next, nullptr);
  ASSERT_NE(root->firstChild, nullptr);
  EXPECT_EQ(root->firstChild->kind, XmlTextNode);
  EXPECT_STREQ(root->firstChild->text, "VANTOnogpu");
  EXPECT_EQ(root->firstChild->firstChild, nullptr);
}

TEST(XmlNodeTree, AttributeLookupIgnoresCaseAndTakesTheFirstMatch) {
  // Both x and X are present, so the first match decides which value a case-insensitive lookup
  // returns.
  auto tree = Parse("<a x=\"1\" X=\"2\" Mode=\"Stereo\">t</a>");
  ASSERT_NE(tree, nullptr);
  const XmlNode* root = GetXmlTreeRoot(tree.get());

  struct Case {
    const XmlNode* node;
    const char* name;
    const char* value; // null: no attribute
  };
  // A name that is only a prefix does not match, a null or empty name finds nothing, and neither a
  // null node nor a text node has attributes.
  const Case cases[] = {
      {root, "mode", "Stereo"},
      {root, "MODE", "Stereo"},
      {root, "Mode", "Stereo"},
      {root, "X", "1"},
      {root, "x", "1"},
      {root, "", nullptr},
      {root, nullptr, nullptr},
      {root, "Mod", nullptr},
      {root, "missing", nullptr},
      {nullptr, "mode", nullptr},
      {root->firstChild, "mode", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
    const XmlNode* found = FindXmlAttribute(c.node, c.name);
    char* copy = GetXmlAttributeCopy(c.node, c.name);
    if (c.value == nullptr) {
      EXPECT_EQ(found, nullptr);
      EXPECT_EQ(copy, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_STREQ(found->text, c.value);
      ASSERT_NE(copy, nullptr);
      EXPECT_STREQ(copy, c.value);
      EXPECT_NE(copy, found->text); // a copy, not the document's string
    }
    // Null copies are passed too, so FreeXmlText accepts null.
    FreeXmlText(copy);
  }
}

TEST(XmlNodeTree, AttributeCopyOutlivesTheDocument) {
  auto tree = Parse("<a name=\"kept\"/>");
  ASSERT_NE(tree, nullptr);
  char* copy = GetXmlAttributeCopy(GetXmlTreeRoot(tree.get()), "NAME");
  // Destroying the tree leaves the copy readable, since the copy has its own storage.
  tree.reset();
  EXPECT_STREQ(copy, "kept");
  FreeXmlText(copy);
}

TEST(XmlNodeTree, ReleaseDeletesTheDocumentAndClearsTheRoot) {
  auto tree = Parse(presetText);
  ASSERT_NE(tree, nullptr);
  // The tree object itself stays alive with a null document and no records, so reading it after
  // release is defined.
  ReleaseXmlNodeTree(tree.get());
  EXPECT_EQ(tree->document, nullptr);
  EXPECT_EQ(GetXmlTreeRoot(tree.get()), nullptr);
  EXPECT_TRUE(tree->records.empty());
  ReleaseXmlNodeTree(tree.get()); // a second release finds nothing to free
  ReleaseXmlNodeTree(nullptr);
  EXPECT_EQ(GetXmlTreeRoot(nullptr), nullptr);
}

TEST(XmlNodeTree, CopyXmlTextKeepsTheWholeTextInAZeroFilledBuffer) {
  struct Case {
    const char* text;
    int32_t length;
    std::string bytes; // the whole buffer, terminator and padding included
  };
  // The buffer keeps the whole text plus its terminator even when length is shorter, and is
  // zero-filled up to length + 1 when longer. For example, "abc" with 5 gives six bytes, "abc"
  // with 1 or -2 gives four, and null gives one zero byte.
  const Case cases[] = {
      {"abc", 1, std::string("abc\0", 4)},     {"abc", 3, std::string("abc\0", 4)},
      {"abc", 5, std::string("abc\0\0\0", 6)}, {"abc", -2, std::string("abc\0", 4)},
      {"", 2, std::string("\0\0\0", 3)},       {nullptr, 0, std::string("\0", 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.text ? c.text : "(null)") << ", " << c.length);
    char* copy = CopyXmlText(c.text, c.length);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, c.text);
    // Only the first c.bytes.size() bytes are compared, so the buffer may be larger.
    EXPECT_EQ(std::string(copy, c.bytes.size()), c.bytes);
    FreeXmlText(copy);
  }
}

} // namespace
