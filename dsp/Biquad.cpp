/*
 * Designs second-order filter coefficients and runs the oversampled sections. DesignBiquad
 * computes the angle terms once, and DesignBiquadCoefficients chooses a design family by type:
 * cookbook, parametric with a Nyquist gain, matched, first-order, unity or plain gain. Each family
 * writes unnormalised terms through SetRaw, and a shared tail divides them by rawA0.
 * StoreBiquadCoefficients then copies the result into a section without touching its history.
 * DesignPassFilterPair produces the low-pass and high-pass of one angle with their shared
 * denominator computed once.
 */
#include "dsp/Biquad.h"
#include "dsp/GainFromDecibels.h"

#include "dsp/QFactorTable.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;
// Used in the Nyquist-gain terms of the parametric designs, where w equals pi at Nyquist.
constexpr double kPiSquared = 9.869604401089358;

// Writes only the unnormalised six; the normalised set is filled afterwards by
// DesignBiquadCoefficients, or left alone when rawA0 is zero.
void SetRaw(BiquadCoefficients& c, double b0, double b1, double b2, double a0, double a1,
            double a2) {
  c.rawB0 = b0;
  c.rawB1 = b1;
  c.rawB2 = b2;
  c.rawA0 = a0;
  c.rawA1 = a1;
  c.rawA2 = a2;
}

// Audio EQ Cookbook forms (types 0 to 8).
void DesignCookbook(BiquadCoefficients& c, int32_t type, const BiquadAngle& g, double gainDb,
                    double q) {
  const double cs = g.cs;
  // Worked example: with w = pi/2 and q = 0.7071, sn = 1, so alpha = 1/1.414 = 0.7071.
  const double alpha = g.sn / (2.0 * q);
  // Only the peaking and shelving forms have a gain; the crossovers' pass
  // filters are designed every gliding sample and skip the power.
  const bool hasGain =
      type == kBiquadPeaking || type == kBiquadHighShelf || type == kBiquadLowShelf;
  // A is the square root of the linear gain, for example 6 dB gives about 1.413; rootA is used
  // only by the two shelves.
  const double A = hasGain ? std::pow(10.0, gainDb / 40.0) : 1.0;
  const double rootA = hasGain ? std::sqrt(A) : 1.0;
  switch (type) {
  case kBiquadPeaking:
    SetRaw(c, 1.0 + alpha * A, -2.0 * cs, 1.0 - alpha * A, 1.0 + alpha / A, -2.0 * cs,
           1.0 - alpha / A);
    break;
  case kBiquadHighPass:
    SetRaw(c, (1.0 + cs) / 2.0, -(1.0 + cs), (1.0 + cs) / 2.0, 1.0 + alpha, -2.0 * cs, 1.0 - alpha);
    break;
  case kBiquadLowPass:
    SetRaw(c, (1.0 - cs) / 2.0, 1.0 - cs, (1.0 - cs) / 2.0, 1.0 + alpha, -2.0 * cs, 1.0 - alpha);
    break;
  case kBiquadHighShelf:
    SetRaw(c, A * ((A + 1.0) + (A - 1.0) * cs + 2.0 * rootA * alpha),
           -2.0 * A * ((A - 1.0) + (A + 1.0) * cs),
           A * ((A + 1.0) + (A - 1.0) * cs - 2.0 * rootA * alpha),
           (A + 1.0) - (A - 1.0) * cs + 2.0 * rootA * alpha, 2.0 * ((A - 1.0) - (A + 1.0) * cs),
           (A + 1.0) - (A - 1.0) * cs - 2.0 * rootA * alpha);
    break;
  case kBiquadLowShelf:
    SetRaw(c, A * ((A + 1.0) - (A - 1.0) * cs + 2.0 * rootA * alpha),
           2.0 * A * ((A - 1.0) - (A + 1.0) * cs),
           A * ((A + 1.0) - (A - 1.0) * cs - 2.0 * rootA * alpha),
           (A + 1.0) + (A - 1.0) * cs + 2.0 * rootA * alpha, -2.0 * ((A - 1.0) + (A + 1.0) * cs),
           (A + 1.0) + (A - 1.0) * cs - 2.0 * rootA * alpha);
    break;
  case kBiquadBandPassSkirt:
    // Here b0 = sn/2, which equals q times alpha, so this form is the peak form below scaled by q.
    SetRaw(c, g.sn / 2.0, 0.0, -g.sn / 2.0, 1.0 + alpha, -2.0 * cs, 1.0 - alpha);
    break;
  case kBiquadBandPassPeak:
    SetRaw(c, alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * cs, 1.0 - alpha);
    break;
  case kBiquadNotch:
    // The numerator 1, -2cos w, 1 puts both zeros on the unit circle at the design angle.
    SetRaw(c, 1.0, -2.0 * cs, 1.0, 1.0 + alpha, -2.0 * cs, 1.0 - alpha);
    break;
  case kBiquadAllPass:
    // The numerator is the denominator reversed, so the magnitude is 1 at every frequency and only
    // the phase changes.
    SetRaw(c, 1.0 - alpha, -2.0 * cs, 1.0 + alpha, 1.0 + alpha, -2.0 * cs, 1.0 - alpha);
    break;
  default:
    break;
  }
}

// Orfanidis' parametric section with a prescribed gain at Nyquist. GB2 is the
// band-edge gain squared, G1 the Nyquist gain, Dw the bandwidth in radians.
struct OrfanidisResult {
  double b0, b1, b2, a0, a1, a2;
};

// Shared bilinear design for the parametric forms. The fabs calls keep every gain difference
// non-negative, so the square-root ratios hold for both boost and cut. W2 is tan squared of w/2
// scaled by sqrt(G11/G00), so G must differ from G0.
OrfanidisResult OrfanidisCore(double w, double G0, double G, double GB2, double G1, double Dw) {
  const double G2 = G * G;
  const double G1sq = G1 * G1;
  const double G00 = std::fabs(G2 - G0 * G0);
  const double F00 = std::fabs(GB2 - G0 * G0);
  const double G11 = std::fabs(G2 - G1sq);
  const double F11 = std::fabs(GB2 - G1sq);
  const double G01 = std::fabs(G2 - G0 * G1);
  const double F01 = std::fabs(GB2 - G0 * G1);
  const double F = std::fabs(G2 - GB2);
  const double tanHalf = std::tan(w / 2.0);
  const double W2 = std::sqrt(G11 / G00) * tanHalf * tanHalf;
  const double DW = (1.0 + std::sqrt(F00 / F11) * W2) * std::tan(Dw / 2.0);
  const double K1 = F11 * DW * DW - 2.0 * W2 * (F01 - std::sqrt(F00 * F11));
  const double K2 = 2.0 * W2 * (G01 - std::sqrt(G00 * G11));
  const double Ac = std::sqrt((K1 + K2) / F);
  const double Bc = std::sqrt((G2 * K1 + GB2 * K2) / F);
  return {G1 + G0 * W2 + Bc, -2.0 * (G1 - G0 * W2), G1 - Bc + G0 * W2,
          1.0 + W2 + Ac,     -2.0 * (1.0 - W2),     1.0 + W2 - Ac};
}

void DesignOrfanidis(BiquadCoefficients& c, int32_t type, const BiquadAngle& g, double frequencyHz,
                     double gainDb, double q, double sampleRate) {
  const double w = g.w;
  const double Qe = q * LookUpQFactor(frequencyHz, sampleRate);
  const double w2 = w * w;
  // Zero when w = pi, so the Nyquist gain is then set by the gain terms alone.
  const double nyquistTerm = (w2 - kPiSquared) * (w2 - kPiSquared);
  if (type == kBiquadOrfanidisPeaking) {
    // Keeps G away from G0 = 1: at exactly 0 dB, G00 in OrfanidisCore would be zero and W2 would
    // divide by it.
    const double gain = std::fabs(gainDb) < 0.001 ? 0.001 : gainDb;
    const double G = std::pow(10.0, gain / 20.0);
    const double G0 = 1.0;
    // At small w the nyquistTerm dominates both numerator and denominator, so G1sq tends to 1 and
    // the Nyquist gain stays at unity.
    const double G1sq = (w2 * G * kPiSquared / (Qe * Qe) + nyquistTerm) /
                        (w2 * kPiSquared / (Qe * Qe * G) + nyquistTerm);
    const double G1 = std::sqrt(G1sq);
    // The band-edge gain squared is the product of the peak gain and the Nyquist gain.
    const double GB2 = G * G1;
    const double Dw = std::sqrt((GB2 - G * G) / (1.0 - GB2)) * w / (Qe * std::sqrt(G));
    const OrfanidisResult r = OrfanidisCore(w, G0, G, GB2, G1, Dw);
    SetRaw(c, r.b0, r.b1, r.b2, r.a0, r.a1, r.a2);
    return;
  }
  // Band-pass (type 10) and band-stop (type 11) differ only in G0 and G.
  const bool bandPass = type == kBiquadOrfanidisBandPass;
  const double G0 = bandPass ? 0.0 : 1.0;
  const double G = bandPass ? 1.0 : 0.0;
  // The band edges sit at half power: GB squared is 0.5.
  const double GB = std::sqrt(0.5);
  const double GB2 = GB * GB;
  const double Dw = 2.0 * std::atan(std::sin(w / 2.0) / Qe);
  const double F00 = std::fabs(GB2 - G0 * G0);
  const double F = std::fabs(G * G - GB2);
  const double G1sq = (F00 * G * G * kPiSquared * Dw * Dw / F + nyquistTerm * G0 * G0) /
                      (F00 * kPiSquared * Dw * Dw / F + nyquistTerm);
  const OrfanidisResult r = OrfanidisCore(w, G0, G, GB2, std::sqrt(G1sq), Dw);
  // Only this branch divides by a0 itself, so the raw a0 is 1 and the shared normalisation then
  // divides by 1; the peaking branch leaves the raw terms unnormalised.
  SetRaw(c, r.b0 / r.a0, r.b1 / r.a0, r.b2 / r.a0, 1.0, r.a1 / r.a0, r.a2 / r.a0);
}

// Vicanek's matched second-order sections (types 17 to 20).
void DesignMatched(BiquadCoefficients& c, int32_t type, double frequencyHz, double gainDb, double q,
                   double sampleRate) {
  // Equal to 2 pi f / fs, the same angle as g.w, computed here from the frequency directly.
  const double W = kPi * frequencyHz / (sampleRate / 2.0);
  const double G = type == kBiquadMatchedPeaking ? std::pow(10.0, gainDb / 20.0) : 1.0;
  const double zeta =
      type == kBiquadMatchedPeaking ? 1.0 / (2.0 * q * std::sqrt(G)) : 1.0 / (2.0 * q);
  // Underdamped means zeta < 1; for the non-peaking types that is q > 0.5, and for peaking it is
  // 4Gq² > 1.
  const bool underdamped = type == kBiquadMatchedPeaking ? 4.0 * G * q * q > 1.0 : 2.0 * q > 1.0;
  const double E = std::exp(-zeta * W);
  // Poles matched to the analogue ones: complex poles use cos, real poles use cosh, and fmax stops
  // rounding from making the root's argument negative.
  const double a1 = underdamped
                        ? -2.0 * E * std::cos(std::sqrt(std::fmax(0.0, 1.0 - zeta * zeta)) * W)
                        : -2.0 * E * std::cosh(std::sqrt(std::fmax(0.0, zeta * zeta - 1.0)) * W);
  const double a2 = E * E;
  const double sum = 1.0 + a1 + a2;
  const double A0 = sum * sum;
  const double A1 = (1.0 - a1 + a2) * (1.0 - a1 + a2);
  const double A2 = -4.0 * a2;
  const double sinHalf = std::sin(W / 2.0);
  const double p1 = sinHalf * sinHalf;
  const double p0 = 1.0 - p1;
  const double p2 = 4.0 * p0 * p1;
  // R is the denominator's squared magnitude at W. At W = 0, p0 = 1 and p1 = 0, so R reduces to A0
  // = (1 + a1 + a2)².
  const double R = A0 * p0 + A1 * p1 + A2 * p2;
  double b0 = 0.0, b1 = 0.0, b2 = 0.0;
  switch (type) {
  case kBiquadMatchedPeaking: {
    const double R1 = R * G * G;
    const double R2 = (A1 - A0 + 4.0 * (p0 - p1) * A2) * G * G;
    const double B2 = (R1 - R2 * p1 - A0) / (4.0 * p1 * p1);
    const double B1 = 4.0 * (p1 - p0) * B2 + R2 + A0;
    // The numerator is split out of its squared-magnitude terms B1 and B2; fmax keeps each
    // square-root argument non-negative against rounding.
    b1 = (sum - std::sqrt(std::fmax(0.0, B1))) / 2.0;
    const double Wm = sum - b1;
    b0 = (std::sqrt(std::fmax(0.0, Wm * Wm + B2)) + Wm) / 2.0;
    b2 = -B2 / (4.0 * b0);
    break;
  }
  case kBiquadMatchedHighPass:
    // With b2 = b0 and b1 = -2·b0 both zeros sit at z = 1, so the gain at 0 Hz is zero; b0 scales
    // the response at W by q.
    b0 = std::sqrt(std::fmax(0.0, R)) * q / (4.0 * p1);
    b2 = b0;
    b1 = -2.0 * b0;
    break;
  case kBiquadMatchedLowPass: {
    const double B1 = std::fmax(0.0, (R * q * q - A0 * p0) / p1);
    b0 = (std::sqrt(B1) + 1.0 + a1 + a2) / 2.0;
    // b0 + b1 + b2 then equals 1 + a1 + a2, so the gain at 0 Hz is exactly 1.
    b1 = sum - b0;
    b2 = 0.0;
    break;
  }
  default: { // band-pass
    const double R2 = A1 - A0 + 4.0 * (p0 - p1) * A2;
    const double B2 = (R - R2 * p1) / (4.0 * p1 * p1);
    const double B1 = 4.0 * (p1 - p0) * B2 + R2;
    b1 = -std::sqrt(std::fmax(0.0, B1)) / 2.0;
    b0 = (std::sqrt(std::fmax(0.0, b1 * b1 + B2)) - b1) / 2.0;
    // The numerator sums to zero, so the gain at 0 Hz is zero.
    b2 = -b0 - b1;
    break;
  }
  }
  // The raw a0 is 1, so the shared normalisation leaves these values unchanged.
  SetRaw(c, b0, b1, b2, 1.0, a1, a2);
}

} // namespace

void InitBiquadSection(BiquadSection& section) {
  // Resets to the default-constructed record, with everything zero including the normalised a0,
  // unlike BiquadCoefficients, whose default a0 is 1.
  section = BiquadSection{};
}

double ProcessOversampledSection(BiquadSection& s, double x) {
  if (s.filterType == kBiquadLowPassOversampled) {
    // Zero-stuffed: the second step sees an input of 0 (plus the offset once).
    const double first = TickBiquad(s, x);
    TickBiquad(s, 0.0);
    // Inserting a zero between samples halves the signal level, so doubling the first output
    // restores it; the second step only advances the history.
    return 2.0 * first;
  }
  // Sample-and-hold: the same input twice.
  TickBiquad(s, x);
  // Type 15 also takes this path: only type 12 is zero-stuffed.
  return TickBiquad(s, x);
}

BiquadCoefficients DesignBiquadCoefficients(int32_t type, const BiquadAngle& g, double frequencyHz,
                                            double gainDb, double q, double sampleRate) {
  BiquadCoefficients c; // raw all 0, normalised a0 = 1 and the rest 0
  c.filterType = type;
  const double w = g.w;
  switch (type) {
  case kBiquadPeaking:
  case kBiquadHighPass:
  case kBiquadLowPass:
  case kBiquadHighShelf:
  case kBiquadLowShelf:
  case kBiquadBandPassSkirt:
  case kBiquadBandPassPeak:
  case kBiquadNotch:
  case kBiquadAllPass:
    DesignCookbook(c, type, g, gainDb, q);
    break;
  case kBiquadOrfanidisPeaking:
  case kBiquadOrfanidisBandPass:
  case kBiquadOrfanidisBandStop:
    DesignOrfanidis(c, type, g, frequencyHz, gainDb, q, sampleRate);
    break;
  case kBiquadLowPassOversampled: {
    // The low-pass at half the angle: the section runs twice per sample.
    const double alpha = std::sin(w / 2.0) / (2.0 * q);
    const double cs = std::cos(w / 2.0);
    SetRaw(c, (1.0 - cs) / 2.0, 1.0 - cs, (1.0 - cs) / 2.0, 1.0 + alpha, -2.0 * cs, 1.0 - alpha);
    break;
  }
  case kBiquadFirstOrderHighPass: {
    // M is cot(w/2). At w = pi/2, M = 1, which gives b0 = 0.5, b1 = -0.5 and a1 = 0.
    const double M = 1.0 / std::tan(w / 2.0);
    SetRaw(c, M / (M + 1.0), -M / (M + 1.0), 0.0, 1.0, (1.0 - M) / (M + 1.0), 0.0);
    break;
  }
  case kBiquadFirstOrderLowPass:
  case kBiquadFirstOrderLowPassOversampled: {
    // The oversampled first-order form uses w/4, half the angle of the plain form, for the same
    // reason as type 12.
    const double M = 1.0 / std::tan(type == kBiquadFirstOrderLowPass ? w / 2.0 : w / 4.0);
    SetRaw(c, 1.0 / (M + 1.0), 1.0 / (M + 1.0), 0.0, 1.0, (1.0 - M) / (M + 1.0), 0.0);
    break;
  }
  case kBiquadUnity: {
    const double M = 1.0 / std::tan(w / 2.0);
    // With b0 equal to a0, normalisation gives b0 = 1 and passes the input unchanged, even though
    // the raw terms hold M.
    SetRaw(c, M, 0.0, 0.0, M, 0.0, 0.0);
    break;
  }
  case kBiquadMatchedPeaking:
  case kBiquadMatchedHighPass:
  case kBiquadMatchedLowPass:
  case kBiquadMatchedBandPass:
    DesignMatched(c, type, frequencyHz, gainDb, q, sampleRate);
    break;
  case kBiquadGain:
    // A single tap of linear gain, with no history terms.
    SetRaw(c, GainFromDecibels(gainDb), 0.0, 0.0, 1.0, 0.0, 0.0);
    break;
  default:
    break; // unknown type: nothing designed
  }
  // A zero rawA0 (an unknown type) or a NaN fails this test, leaving the normalised set at a0 = 1
  // and the rest 0, so the tick outputs only the anti-denormal offset.
  if (std::fabs(c.rawA0) > 0.0) {
    c.a0 = c.rawA0 / c.rawA0;
    c.a1 = c.rawA1 / c.rawA0;
    c.a2 = c.rawA2 / c.rawA0;
    c.b0 = c.rawB0 / c.rawA0;
    c.b1 = c.rawB1 / c.rawA0;
    c.b2 = c.rawB2 / c.rawA0;
  }
  return c;
}

void DesignPassFilterPair(const BiquadAngle& g, double q, BiquadCoefficients& lowPass,
                          BiquadCoefficients& highPass) {
  const PassFilterTerms<double> t = PassFilterRawTerms(g.sn, g.cs, q);
  // Brace order follows the member order: raw a0, a1, a2, then b0, b1 and b2 repeating b0, then
  // the normalised set starting at a0 = 1, and the type.
  lowPass = {t.a0, t.a1, t.a2, t.lowB0, t.lowB1, t.lowB0,       1.0,
             0.0,  0.0,  0.0,  0.0,     0.0,     kBiquadLowPass};
  highPass = {t.a0, t.a1, t.a2, t.highB0, t.highB1, t.highB0,       1.0,
              0.0,  0.0,  0.0,  0.0,      0.0,      kBiquadHighPass};
  if (!(std::fabs(t.a0) > 0.0)) return; // left unnormalised, as DesignBiquad does
  lowPass.a0 = highPass.a0 = t.a0 / t.a0;
  lowPass.a1 = highPass.a1 = t.a1 / t.a0;
  lowPass.a2 = highPass.a2 = t.a2 / t.a0;
  // In both filters b2 equals b0, so one division serves both.
  lowPass.b0 = lowPass.b2 = t.lowB0 / t.a0;
  lowPass.b1 = t.lowB1 / t.a0;
  highPass.b0 = highPass.b2 = t.highB0 / t.a0;
  highPass.b1 = t.highB1 / t.a0;
}

void DesignBiquad(BiquadSection& section, int32_t type, double frequencyHz, double gainDb, double q,
                  double sampleRate) {
  // The history of the section stays untouched, because only the coefficient fields and the type
  // are written.
  StoreBiquadCoefficients(section,
                          DesignBiquadCoefficients(type, MakeBiquadAngle(frequencyHz, sampleRate),
                                                   frequencyHz, gainDb, q, sampleRate));
}
