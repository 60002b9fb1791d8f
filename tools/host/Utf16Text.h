#pragma once

#include <string>

// Conversions between the host's UTF-8 texts and the UTF-16 strings of the
// VST 3 interface.

// Writes text as UTF-16 into dest of capacity units, always terminated; a text
// that does not fit is cut at a whole character.
void ToUtf16(const std::string& text, char16_t* dest, int capacity);

// Reads a terminated UTF-16 string of at most maxUnits units as UTF-8.
// Unpaired surrogates become U+FFFD.
std::string FromUtf16(const char16_t* text, int maxUnits);
