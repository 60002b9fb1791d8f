#pragma once

#include <cstdint>
#include <deque>
#include <memory>

class TiXmlDocument;

// A complete XML text turned into simple node records on top of TinyXML, with
// attribute look-ups that ignore letter case.

enum XmlNodeKind : int32_t {
  XmlOtherNode = 0, // comments, declarations, other markup, and attributes
  XmlElementNode = 1,
  XmlTextNode = 2,
};

// One record type for elements, texts, other nodes and attributes. The name
// and text point into the TinyXML document's own strings, so they are valid
// only while the tree holds its document.
struct XmlNode {
  int32_t kind = XmlOtherNode;
  const char* name = nullptr;    // element or attribute name
  const char* text = nullptr;    // text content or attribute value
  XmlNode* attributes = nullptr; // an element's first attribute
  XmlNode* firstChild = nullptr; // for an attribute: the attribute itself
  XmlNode* next = nullptr;       // following sibling or following attribute
};

// The result of a parse: the document and the records built from it. The tree
// owns every record; they are freed with the document by ReleaseXmlNodeTree or
// when the tree is destroyed.
struct XmlNodeTree {
  XmlNodeTree();
  ~XmlNodeTree();

  std::unique_ptr<TiXmlDocument> document;
  XmlNode* root = nullptr;
  std::deque<XmlNode> records;
};

// Parses `text`, which must be exactly `length` bytes before its terminator.
// Returns null when it is not, or when TinyXML reports an error. The document
// takes `documentName` (empty when null) and the encoding is taken from the
// text. The root is the document's first element; its next fields lead to the
// top-level nodes that follow it.
std::unique_ptr<XmlNodeTree> ParseXmlNodeTree(const char* text, int32_t length,
                                              const char* documentName);

// The root record, null without a tree.
XmlNode* GetXmlTreeRoot(const XmlNodeTree* tree);

// Deletes the tree's document and its records and clears the document and
// root fields. Nothing happens without a tree.
void ReleaseXmlNodeTree(XmlNodeTree* tree);

// The node's first attribute whose name equals `name` ignoring case; null when
// the node or the name is missing, the name is empty, or nothing matches.
const XmlNode* FindXmlAttribute(const XmlNode* node, const char* name);

// A new copy of the value of the attribute FindXmlAttribute finds, or null.
// Free it with FreeXmlText.
char* GetXmlAttributeCopy(const XmlNode* node, const char* name);

// A new zero-filled buffer of max(length, strlen(text)) + 1 bytes holding the
// whole text and its terminator. A null text counts as empty.
char* CopyXmlText(const char* text, int32_t length);

// Frees a text returned by CopyXmlText or GetXmlAttributeCopy.
void FreeXmlText(char* text);
