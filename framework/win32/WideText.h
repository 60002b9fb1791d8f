#pragma once

#include <string>

// UTF-8 and UTF-16 for Windows' wide calls, through Windows' own code-page
// conversion. Invalid input, in either direction, gives an empty result.
std::wstring Utf8ToWide(const std::string& utf8);
std::string WideToUtf8(const std::wstring& wide);
