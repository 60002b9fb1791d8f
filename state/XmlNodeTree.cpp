#include "state/XmlNodeTree.h"

#include "state/GuardedXmlParse.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

using XmlNodeRecords = std::deque<XmlNode>;

// Records for an attribute and all that follow it. Each attribute record is
// its own first child.
XmlNode* ConvertXmlAttributes(const TiXmlAttribute* attribute, XmlNodeRecords& records) {
  XmlNode* first = nullptr;
  XmlNode** link = &first;
  for (; attribute != nullptr; attribute = attribute->Next()) {
    XmlNode& record = records.emplace_back();
    record.name = attribute->Name();
    record.text = attribute->Value();
    record.firstChild = &record;
    *link = &record;
    link = &record.next;
  }
  return first;
}

// Records for a node, its descendants and the siblings that follow it.
// Siblings are walked in a loop so the stack only grows with nesting depth.
XmlNode* ConvertXmlNode(const TiXmlNode* node, XmlNodeRecords& records) {
  XmlNode* first = nullptr;
  XmlNode** link = &first;
  for (; node != nullptr; node = node->NextSibling()) {
    XmlNode& record = records.emplace_back();
    if (const TiXmlElement* element = node->ToElement()) {
      record.kind = XmlElementNode;
      record.name = element->Value();
      record.attributes = ConvertXmlAttributes(element->FirstAttribute(), records);
    } else if (const TiXmlText* text = node->ToText()) {
      record.kind = XmlTextNode;
      record.text = text->Value();
    }
    record.firstChild = ConvertXmlNode(node->FirstChild(), records);
    *link = &record;
    link = &record.next;
  }
  return first;
}

} // namespace

XmlNodeTree::XmlNodeTree() = default;
XmlNodeTree::~XmlNodeTree() = default;

std::unique_ptr<XmlNodeTree> ParseXmlNodeTree(const char* text, int32_t length,
                                              const char* documentName) {
  if (text == nullptr || length < 0) return nullptr;
  // Reads no further than the terminator: equal only when text[length] is the
  // terminator and no earlier byte is.
  if (strnlen(text, static_cast<size_t>(length) + 1) != static_cast<size_t>(length)) {
    return nullptr;
  }

  auto tree = std::make_unique<XmlNodeTree>();
  tree->document = std::make_unique<TiXmlDocument>(documentName != nullptr ? documentName : "");
  // Parsed from a guarded copy: a text that ends inside a multi-byte sequence
  // would otherwise lead the parser past the caller's terminator.
  if (!ParseGuardedXmlText(*tree->document, std::string(text, static_cast<size_t>(length)),
                           TIXML_ENCODING_UNKNOWN))
    return nullptr;
  tree->root = ConvertXmlNode(tree->document->FirstChildElement(), tree->records);
  return tree;
}

XmlNode* GetXmlTreeRoot(const XmlNodeTree* tree) {
  return tree != nullptr ? tree->root : nullptr;
}

void ReleaseXmlNodeTree(XmlNodeTree* tree) {
  if (tree == nullptr) return;
  tree->root = nullptr;
  XmlNodeRecords().swap(tree->records); // clear() may keep a block allocated
  tree->document.reset();
}

const XmlNode* FindXmlAttribute(const XmlNode* node, const char* name) {
  if (node == nullptr || name == nullptr || name[0] == '\0') return nullptr;
  for (const XmlNode* attribute = node->attributes; attribute != nullptr;
       attribute = attribute->next) {
    if (attribute->name != nullptr && strcasecmp(attribute->name, name) == 0) return attribute;
  }
  return nullptr;
}

char* GetXmlAttributeCopy(const XmlNode* node, const char* name) {
  const XmlNode* attribute = FindXmlAttribute(node, name);
  return attribute != nullptr ? CopyXmlText(attribute->text, 0) : nullptr;
}

char* CopyXmlText(const char* text, int32_t length) {
  if (text == nullptr) text = "";
  const size_t textLength = std::strlen(text);
  const size_t size = std::max(static_cast<size_t>(std::max(length, 0)), textLength) + 1;
  char* copy = new char[size]();
  std::memcpy(copy, text, textLength + 1);
  return copy;
}

void FreeXmlText(char* text) {
  delete[] text;
}
