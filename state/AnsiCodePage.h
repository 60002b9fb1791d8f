#pragma once

#include <string>

// Preset names in preset files are stored in the ANSI code page, which on this
// platform is Windows-1252.

// UTF-8 to Windows-1252. Characters the code page lacks become "?", except the
// five control characters that stand for its undefined bytes, which become
// those bytes again; a text that is not valid UTF-8 gives an empty result.
std::string Utf8ToAnsi(const std::string& utf8);

// Windows-1252 to UTF-8. The five byte values the code page leaves undefined
// become the control characters of the same number, as Windows renders them.
std::string AnsiToUtf8(const std::string& ansi);
