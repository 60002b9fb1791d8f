#include "dsp/QFactorTable.h"

#include <array>
#include <cstdint>

namespace {

// Rows the curve must pass through (row, factor). Between them the factor
// follows a monotone cubic (Fritsch-Carlson), so it is smooth and never falls.
constexpr int kKnotCount = 11;
constexpr double kKnotRow[kKnotCount] = {0,    90,    490,   990,   1990, 4400,
                                         9990, 11015, 15000, 20000, 22040};
constexpr double kKnotFactor[kKnotCount] = {0.951, 0.951, 0.951, 0.953, 0.959, 0.979,
                                            1.056, 1.077, 1.191, 1.54,  1.886};

struct KnotSlopes {
  double slope[kKnotCount];
};

constexpr KnotSlopes ComputeKnotSlopes() {
  double secant[kKnotCount - 1]{};
  double width[kKnotCount - 1]{};
  for (int i = 0; i < kKnotCount - 1; ++i) {
    width[i] = kKnotRow[i + 1] - kKnotRow[i];
    secant[i] = (kKnotFactor[i + 1] - kKnotFactor[i]) / width[i];
  }
  KnotSlopes s{};
  s.slope[0] = secant[0];
  s.slope[kKnotCount - 1] = secant[kKnotCount - 2];
  for (int i = 1; i < kKnotCount - 1; ++i) {
    const double before = secant[i - 1];
    const double after = secant[i];
    if (before <= 0.0 || after <= 0.0) {
      s.slope[i] = 0.0; // flat or turning: keep the curve from overshooting
    } else {
      // Weighted harmonic mean: bounded by three times the smaller secant,
      // which keeps the cubic monotone on both neighbouring intervals.
      const double w1 = 2.0 * width[i] + width[i - 1];
      const double w2 = width[i] + 2.0 * width[i - 1];
      s.slope[i] = (w1 + w2) / (w1 / before + w2 / after);
    }
  }
  return s;
}

constexpr double CurveAt(double row, const KnotSlopes& s) {
  int i = 0;
  while (i < kKnotCount - 2 && row > kKnotRow[i + 1]) ++i;
  const double h = kKnotRow[i + 1] - kKnotRow[i];
  const double t = (row - kKnotRow[i]) / h;
  const double t2 = t * t;
  const double t3 = t2 * t;
  return (2.0 * t3 - 3.0 * t2 + 1.0) * kKnotFactor[i] + (t3 - 2.0 * t2 + t) * h * s.slope[i] +
         (-2.0 * t3 + 3.0 * t2) * kKnotFactor[i + 1] + (t3 - t2) * h * s.slope[i + 1];
}

// Round a non-negative value to the given number of decimals (scale = 10^decimals).
constexpr double RoundTo(double value, double scale) {
  return static_cast<double>(static_cast<int64_t>(value * scale + 0.5)) / scale;
}

using QFactorTable = std::array<QFactorRow, kQFactorRowCount>;

constexpr QFactorTable BuildQFactorTable() {
  const KnotSlopes slopes = ComputeKnotSlopes();
  QFactorTable table{};
  for (int row = 0; row < kQFactorRowCount; ++row) {
    table[row].reference = RoundTo((row + 10) / 44100.0, 1e6);
    table[row].factor = RoundTo(CurveAt(row, slopes), 1e3);
  }
  return table;
}

constexpr QFactorTable kQFactorTable = BuildQFactorTable();

} // namespace

int QFactorRowIndex(double frequencyHz, double sampleRate) {
  const double position = frequencyHz / sampleRate * 44100.0 - 10.0;
  if (!(position > 0.0)) return 0; // also catches a ratio that is not a number
  if (position >= kQFactorRowCount - 1) return kQFactorRowCount - 1;
  return static_cast<int>(position);
}

const QFactorRow& QFactorTableRow(int row) {
  return kQFactorTable[row];
}

double LookUpQFactor(double frequencyHz, double sampleRate) {
  return kQFactorTable[QFactorRowIndex(frequencyHz, sampleRate)].factor;
}
