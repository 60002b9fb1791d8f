/*
 * Converts between UTF-8 strings and NUL-terminated UTF-16 buffers by decoding each side into code
 * points and encoding them again; malformed input becomes U+FFFD.
 */
#include "tools/host/Utf16Text.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the UTF-8 character at text[i] and advances i past it.
char32_t NextCodePoint(const std::string& text, size_t& i) {
  unsigned char lead = static_cast<unsigned char>(text[i++]);
  // The lead byte's high bits give the number of continuation bytes; a stray continuation byte or
  // a lead of 0xF8 and above gives -1.
  int extra = lead < 0x80             ? 0
              : (lead & 0xE0) == 0xC0 ? 1
              : (lead & 0xF0) == 0xE0 ? 2
              : (lead & 0xF8) == 0xF0 ? 3
                                      : -1;
  if (extra < 0) return kReplacement;
  // Example: é is C3 A9; 0xC3 masked gives 0x03, then (3 << 6) | 0x29 gives 0xE9.
  char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // A missing or wrong continuation byte stops decoding there without consuming it, so that byte
    // is read again as the next lead.
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
      return kReplacement;
    code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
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

void ToUtf16(const std::string& text, char16_t* dest, int capacity) {
  if (dest == nullptr || capacity <= 0) return;
  int used = 0;
  size_t i = 0;
  while (i < text.size()) {
    char32_t code = NextCodePoint(text, i);
    int units = code >= 0x10000 ? 2 : 1;
    // One unit stays free for the terminator, and a pair that would not fit whole ends the copy;
    // capacity 4 holds "ab" but not a following U+1F600.
    if (used + units > capacity - 1) break;
    if (units == 2) {
      // U+1F600 becomes 0xF600 here, then the units 0xD83D and 0xDE00.
      code -= 0x10000;
      dest[used++] = static_cast<char16_t>(0xD800 | (code >> 10));
      dest[used++] = static_cast<char16_t>(0xDC00 | (code & 0x3FF));
    } else {
      dest[used++] = static_cast<char16_t>(code);
    }
  }
  dest[used] = u'\0';
}

std::string FromUtf16(const char16_t* text, int maxUnits) {
  std::string out;
  if (text == nullptr) return out;
  for (int i = 0; i < maxUnits && text[i] != u'\0'; ++i) {
    char32_t unit = text[i];
    bool high = unit >= 0xD800 && unit < 0xDC00;
    bool low = unit >= 0xDC00 && unit < 0xE000;
    // A high surrogate pairs only when its low half lies within maxUnits; an unpaired half of
    // either kind becomes U+FFFD.
    if (high && i + 1 < maxUnits && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      unit = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (high || low) {
      unit = kReplacement;
    }
    AppendUtf8(out, unit);
  }
  return out;
}
