#pragma once

#include <string>

// Numbers in the XML texts are written and read with a point as decimal
// separator, whatever the process's C locale says.

// The value as "%f" prints it in the "C" locale: six decimals.
std::string FormatXmlValue(double value);

// Reads a number the way "%lf" does in the "C" locale (leading blanks, sign,
// decimals, exponent, hexadecimal; whatever follows the number is ignored).
// Returns false and leaves value unchanged when the text holds no number, and
// also for a NaN, which no parameter can take.
bool ParseXmlValue(const char* text, double& value);
