#pragma once

#include <cstddef>
#include <string_view>

// Copies text into a host's buffer of the given size, terminator included.
// Text that does not fit is cut before the last whole UTF-8 character that
// fits, so the host never sees half a character. Returns false (writing
// nothing) for a null buffer or a size of 0.
bool CopyTextForHost(char* dest, size_t destSize, std::string_view text);
