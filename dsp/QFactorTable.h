#pragma once

// Bandwidth correction for the Orfanidis designs (biquad types 9 to 11): a
// factor on Q that grows as the centre frequency approaches Nyquist. The table
// has one row per 1/44100 of the sample rate, starting 10 rows in.

// One row: the frequency ratio the row stands for (documentation only, the
// designer does not read it) and the factor on Q.
struct QFactorRow {
  double reference; // (row + 10) / 44100, six decimals
  double factor;    // three decimals, never decreasing from row to row
};

inline constexpr int kQFactorRowCount = 22041;

// The row used for a frequency at a sample rate: the frequency as it would be
// at 44.1 kHz, less 10, truncated and clamped to the table.
int QFactorRowIndex(double frequencyHz, double sampleRate);

// Row access, row in 0 to kQFactorRowCount - 1.
const QFactorRow& QFactorTableRow(int row);

// The factor for a frequency at a sample rate.
double LookUpQFactor(double frequencyHz, double sampleRate);
