#pragma once

// Reads a number typed by the user or sent by a host, where a 'k' (else a
// 'K') stands for the decimal point of a value in thousands: "2.5k" is 2500,
// "1k5" is 1500, "1K5k" is 1000 (the 'k' wins and reading stops at the 'K').
// The number is read like strtod with '.' as the decimal point whatever the
// process locale; reading stops at the first character that does not fit,
// and a text without a number gives 0.
double ParseKiloNumber(const char* text);
