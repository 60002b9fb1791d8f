// Arbitrary texts handed to the XML node-tree functions. Whatever the text,
// the parse reads nothing past its terminator, succeeds exactly when TinyXML
// takes the text and the length is right, and the tree it gives is well formed:
// every record is reached once from the root, elements have names, texts have
// contents, attributes are their own first child, and every attribute is found
// again by its name in any letter case.

#include "FuzzSupport.h"

#include "state/XmlNodeTree.h"

#include <tinyxml.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>

namespace {

// Swaps the letter case of a name, so the look-up has to ignore it.
std::string OtherCase(const char* name) {
  std::string swapped(name);
  for (char& c : swapped) {
    const auto byte = static_cast<unsigned char>(c);
    c = static_cast<char>(std::isupper(byte) ? std::tolower(byte) : std::toupper(byte));
  }
  return swapped;
}

void CheckCopy(const char* text, int32_t length) {
  char* copy = CopyXmlText(text, length);
  FUZZ_CHECK(copy != nullptr);
  const size_t textLength = std::strlen(text);
  FUZZ_CHECK(std::memcmp(copy, text, textLength + 1) == 0);
  // The rest of a longer buffer is zero (reading it also proves its size).
  for (int32_t i = static_cast<int32_t>(textLength); i <= length; ++i) FUZZ_CHECK(copy[i] == 0);
  FreeXmlText(copy);
}

void CheckAttributes(const XmlNode& element, size_t& visited) {
  for (const XmlNode* attribute = element.attributes; attribute != nullptr;
       attribute = attribute->next) {
    ++visited;
    FUZZ_CHECK(attribute->kind == XmlOtherNode);
    FUZZ_CHECK(attribute->firstChild == attribute);
    FUZZ_CHECK(attribute->attributes == nullptr);
    FUZZ_CHECK(attribute->name != nullptr && attribute->text != nullptr);
    if (attribute->name[0] == '\0') continue;

    // The look-up finds the first attribute of that name in any letter case.
    const std::string other = OtherCase(attribute->name);
    const XmlNode* found = FindXmlAttribute(&element, other.c_str());
    FUZZ_CHECK(found != nullptr);
    FUZZ_CHECK(strcasecmp(found->name, attribute->name) == 0);
    for (const XmlNode* earlier = element.attributes; earlier != found; earlier = earlier->next)
      FUZZ_CHECK(strcasecmp(earlier->name, attribute->name) != 0);

    char* value = GetXmlAttributeCopy(&element, other.c_str());
    FUZZ_CHECK(value != nullptr && std::strcmp(value, found->text) == 0);
    FreeXmlText(value);
    CheckCopy(attribute->text, static_cast<int32_t>(std::strlen(attribute->text) / 2 + 3));
  }
}

// Walks a node, its descendants and its following siblings; counts the records.
void CheckNodes(const XmlNode* node, size_t& visited, int depth) {
  FUZZ_CHECK(depth < 100000);
  for (; node != nullptr; node = node->next) {
    ++visited;
    switch (node->kind) {
    case XmlElementNode:
      FUZZ_CHECK(node->name != nullptr && node->text == nullptr);
      CheckAttributes(*node, visited);
      FUZZ_CHECK(FindXmlAttribute(node, "") == nullptr);
      FUZZ_CHECK(FindXmlAttribute(node, nullptr) == nullptr);
      break;
    case XmlTextNode:
      FUZZ_CHECK(node->text != nullptr && node->name == nullptr && node->attributes == nullptr);
      break;
    case XmlOtherNode:
      FUZZ_CHECK(node->name == nullptr && node->text == nullptr && node->attributes == nullptr);
      break;
    default:
      FUZZ_CHECK(false);
    }
    CheckNodes(node->firstChild, visited, depth + 1);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  // The text in a buffer of its own, exactly its bytes and a terminator, so
  // that any read past the terminator is caught.
  const auto length = static_cast<int32_t>(size);
  std::unique_ptr<char[]> text(new char[size + 1]);
  std::memcpy(text.get(), data, size);
  text[size] = '\0';
  const bool hasNul = std::memchr(data, 0, size) != nullptr;

  std::unique_ptr<XmlNodeTree> tree = ParseXmlNodeTree(text.get(), length, "fuzz");
  if (hasNul) {
    // The text ends before the given length.
    FUZZ_CHECK(tree == nullptr);
    return 0;
  }
  // A length that is off by one either way is refused.
  if (length > 0) FUZZ_CHECK(ParseXmlNodeTree(text.get(), length - 1, nullptr) == nullptr);
  FUZZ_CHECK(ParseXmlNodeTree(text.get(), length + 1, nullptr) == nullptr);
  // The same text parsed by TinyXML alone (with zero bytes after it, which it
  // may need to stop inside a cut multi-byte sequence) decides the outcome.
  std::string guarded(text.get(), size);
  guarded.append(8, '\0');
  TiXmlDocument reference;
  reference.Parse(guarded.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
  FUZZ_CHECK((tree == nullptr) == reference.Error());
  if (tree == nullptr) return 0;

  FUZZ_CHECK(tree->document != nullptr && !tree->document->Error());
  FUZZ_CHECK(std::strcmp(tree->document->Value(), "fuzz") == 0);
  XmlNode* root = GetXmlTreeRoot(tree.get());
  const TiXmlElement* first = tree->document->FirstChildElement();
  FUZZ_CHECK((root == nullptr) == (first == nullptr));
  if (root != nullptr) {
    FUZZ_CHECK(root->kind == XmlElementNode);
    FUZZ_CHECK(std::strcmp(root->name, first->Value()) == 0);
  }
  size_t visited = 0;
  CheckNodes(root, visited, 0);
  FUZZ_CHECK(visited == tree->records.size());

  ReleaseXmlNodeTree(tree.get());
  FUZZ_CHECK(GetXmlTreeRoot(tree.get()) == nullptr);
  FUZZ_CHECK(tree->document == nullptr && tree->records.empty());
  return 0;
}
