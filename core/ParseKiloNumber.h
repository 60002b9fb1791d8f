#pragma once

#include <string>

// Reads a number typed by the user or sent by a host, where a 'k' (else a
// 'K') stands for the decimal point of a value in thousands: "2.5k" is 2500,
// "1k5" is 1500, "1K5k" is 1000 (the 'k' wins and reading stops at the 'K').
// The number is a plain decimal one: leading spaces, an optional sign, digits
// with an optional '.' (whatever the process locale) and an optional exponent.
// Reading stops at the first character that does not fit, and a text without
// such a number gives 0: "nan", "inf" and "infinity" give 0, "0x200" gives 0.
// A number beyond the double range gives an infinity of its sign.
double ParseKiloNumber(const char* text);
// The same, telling whether the text held a number at all (false: value 0).
bool ReadKiloNumber(const char* text, double& value);

// Whether the whole text is one such number, written as a person or a host
// writes a value: leading spaces, the number, where one 'k' or 'K' either is
// its decimal point ("1k5") or follows it ("2.5k", "2.5 k", "2.5 kHz"), then
// optionally the unit label in any case, and trailing spaces; nothing else
// ("50 Hz junk", "0x10" and "1K5k" are no such texts). number receives the
// number in the form ParseKiloNumber reads the same way ("1.5k", "2.5k", "50").
bool ReadWholeKiloNumberText(const char* text, const char* unit, std::string& number);
