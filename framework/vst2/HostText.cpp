#include "framework/vst2/HostText.h"

#include <cstring>

bool CopyTextForHost(char* dest, size_t destSize, std::string_view text) {
  if (dest == nullptr || destSize == 0) return false;
  size_t length = text.size() < destSize - 1 ? text.size() : destSize - 1;
  if (length < text.size()) {
    // Step back over continuation bytes (10xxxxxx) so the cut falls on a
    // character boundary.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  }
  std::memcpy(dest, text.data(), length);
  dest[length] = '\0';
  return true;
}
