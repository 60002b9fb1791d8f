/*
 * Converts text between the framework's UTF-8 strings and the host's fixed fields: zero-filled
 * 8-bit copies, UTF-8 to and from UTF-16, and a narrowing of a 16-bit host name. The decoder and
 * encoder in the anonymous namespace work one code point at a time. They turn any malformed
 * sequence, overlong form or surrogate into U+FFFD.
 */
#include "framework/vst3/Vst3Strings.h"

#include <cstring>

namespace vst3 {

void CopyToField(char8* field, int size, const char* text) {
  if (field == nullptr || size <= 0) return;
  // The field is zeroed first, so a shorter text leaves zeros after it; a 10-byte text in a
  // 64-byte field copies 10 bytes and leaves 54 zeros.
  std::memset(field, 0, static_cast<size_t>(size));
  if (text == nullptr) return;
  size_t length = std::strlen(text);
  std::memcpy(field, text, length < static_cast<size_t>(size) ? length : static_cast<size_t>(size));
}

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at text[i], advancing i; stops at the terminator.
char32_t DecodeUtf8(const unsigned char* text, size_t& i) {
  unsigned char lead = text[i++];
  if (lead < 0x80) return lead;
  int extra;
  char32_t code;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    code = lead & 0x07;
  } else {
    return kReplacement;
  }
  for (int k = 0; k < extra; ++k) {
    // On a bad continuation byte, i is not advanced past that byte, so the next call decodes it
    // afresh.
    if ((text[i] & 0xC0) != 0x80) return kReplacement; // also stops at the terminator
    code = (code << 6) | (text[i++] & 0x3F);
  }
  static constexpr char32_t kMinForLength[4] = {0, 0x80, 0x800, 0x10000};
  // An overlong form fails the minimum for its length: C0 80 decodes to 0, which is below 0x80,
  // and gives U+FFFD.
  if (code < kMinForLength[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return kReplacement;
  return code;
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

} // namespace

void Utf8ToUtf16(const char* text, char16* dest, int capacity) {
  if (dest == nullptr || capacity <= 0) return;
  int used = 0;
  if (text != nullptr) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (bytes[i] != 0) {
      char32_t code = DecodeUtf8(bytes, i);
      int units = code >= 0x10000 ? 2 : 1;
      // capacity - 1 keeps room for the terminator. A pair that does not fit stops the copy, so no
      // half pair is written. U+1F600, for example, becomes D83D DE00.
      if (used + units > capacity - 1) break;
      if (units == 2) {
        code -= 0x10000;
        dest[used++] = static_cast<char16>(0xD800 + (code >> 10));
        dest[used++] = static_cast<char16>(0xDC00 + (code & 0x3FF));
      } else {
        dest[used++] = static_cast<char16>(code);
      }
    }
  }
  dest[used] = 0;
}

std::string Utf16ToUtf8(const char16* text, int maxUnits) {
  std::string out;
  if (text == nullptr) return out;
  for (int i = 0; i < maxUnits && text[i] != 0; ++i) {
    char32_t code = text[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < maxUnits && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = kReplacement;
    }
    AppendUtf8(out, code);
  }
  return out;
}

// Keeps only the low byte of each unit and writes at most 127 characters plus the terminator, so
// dest must hold 128 bytes. A null name gives an empty string.
void HostNameTo8Bit(const char16* name, char* dest) {
  int i = 0;
  if (name != nullptr)
    for (; i < 127 && name[i] != 0; ++i) dest[i] = static_cast<char>(name[i] & 0xFF);
  dest[i] = 0;
}

} // namespace vst3
