#pragma once

// Text conversions between the framework's UTF-8 texts and the host's fixed
// 8-bit fields and UTF-16 strings.

#include "framework/vst3/Vst3Base.h"

#include <string>

namespace vst3 {

// Copies text into a fixed 8-bit field of size bytes: zeros fill the rest; a
// text of the full width keeps no terminator and a longer one is cut.
void CopyToField(char8* field, int size, const char* text);

// Writes text (UTF-8) as UTF-16 into dest of capacity units, always terminated;
// a text that does not fit is cut. Malformed bytes become U+FFFD.
void Utf8ToUtf16(const char* text, char16* dest, int capacity);

// Reads a terminated UTF-16 text of at most maxUnits units as UTF-8.
std::string Utf16ToUtf8(const char16* text, int maxUnits);

// The host's application name as the framework registers it: the low byte of
// each UTF-16 unit, cut to 127 characters, terminated (dest holds 128 bytes).
void HostNameTo8Bit(const char16* name, char* dest);

} // namespace vst3
