#pragma once

// Reads a decimal number as strtod does, always with '.' as the decimal point,
// whatever locale the host has set for the process. Sets *end (when given) to
// the first character not read; a text without a number gives 0 and end = text.
double ReadDecimalText(const char* text, char** end = nullptr);
