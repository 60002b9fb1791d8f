/*
 * Resolves resource names to bytes. A library looks in its own added map first, then asks its
 * fallback chain, and only the Embedded singleton reads the compiled-in table. LivesForProcess
 * recognises spans that point into that table.
 */
#include "framework/graphics/ResourceLibrary.h"

#include "framework/graphics/EmbeddedResource.h"

#include <cctype>

const ResourceLibrary& ResourceLibrary::Embedded() {
  // Nothing is ever added to it: Find reads the compiled-in table.
  static const ResourceLibrary library;
  return library;
}

void ResourceLibrary::Add(const std::string& name, std::vector<unsigned char> bytes) {
  added[name] = std::move(bytes);
}

std::span<const unsigned char> ResourceLibrary::Find(std::string_view name) const {
  if (auto it = added.find(name); it != added.end()) return it->second;
  if (fallback != nullptr) return fallback->Find(name);
  // A library with no match and no fallback reads the compiled-in table only if it is the embedded
  // singleton; any other library returns an empty span.
  if (this == &Embedded()) {
    for (int i = 0; i < kNumEmbeddedResources; ++i) {
      const EmbeddedResource& r = kEmbeddedResources[i];
      if (name == r.name) return {r.data, r.size};
    }
  }
  return {};
}

// Compares address and size, not contents, so a copy of embedded bytes added to a library does not
// count.
bool ResourceLibrary::LivesForProcess(std::span<const unsigned char> bytes) {
  for (int i = 0; i < kNumEmbeddedResources; ++i) {
    const EmbeddedResource& r = kEmbeddedResources[i];
    if (bytes.data() == r.data && bytes.size() == r.size) return true;
  }
  return false;
}

std::string ResourceNameOfFile(std::string_view fileName) {
  std::string name(fileName);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

std::string BitmapResourceName(std::string_view fileName) {
  std::string name = ResourceNameOfFile(fileName);
  // The dot counts only after the last slash: "dir.v1/knob" has no extension, so the result is
  // "DIR.V1/KNOB@2X".
  const size_t dot = name.rfind('.');
  const size_t slash = name.find_last_of("/\\");
  const bool hasDot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const size_t stemEnd = hasDot ? dot : name.size();
  // A resource name already names the 2x artwork.
  if (stemEnd >= 3 && name.compare(stemEnd - 3, 3, "@2X") == 0) return name;
  return name.insert(stemEnd, "@2X");
}
