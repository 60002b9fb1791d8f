#pragma once

#include <string>

// Preset names in preset files are stored in the system's ANSI code page:
// Windows' own (framework/win32: CP_ACP, Windows-1252 in Western Europe and
// the Americas); Linux stands in with Windows-1252 as Windows renders it
// (framework/x11).

// UTF-8 to the ANSI code page, through UTF-16. Characters the code page lacks
// become its default character "?" (one for each UTF-16 unit: a character
// beyond U+FFFF gives two), except that Windows-1252's five undefined bytes
// come back from the control characters Windows reads them as; a text that is
// not valid UTF-8 gives an empty result.
std::string Utf8ToAnsi(const std::string& utf8);

// The ANSI code page to UTF-8. Windows-1252's five undefined byte values become
// the control characters of the same number, as Windows renders them.
std::string AnsiToUtf8(const std::string& ansi);
