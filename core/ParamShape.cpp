/*
 * Maps parameter values between plain units and the normalized range 0 to 1, using a straight
 * line, a power curve or an exponential curve. The linear and power shapes read the minimum and
 * maximum from the parameter on every call. The exponential shape ignores the parameter passed to
 * its mapping calls and uses logarithms it caches in PrepareForRange, so that call must come first
 * for the range in use.
 */
#include "core/ParamShape.h"

#include "core/IParam.h"

#include <cmath>

void Shape::PrepareForRange(const IParam&) {}

std::unique_ptr<Shape> ShapeLinear::Clone() const {
  return std::make_unique<ShapeLinear>(*this);
}

int ShapeLinear::GetDisplayCurve() const {
  return 0;
}

double ShapeLinear::MapToValue(double normalized, const IParam& param) const {
  const double min = param.MinValue();
  return min + normalized * (param.MaxValue() - min);
}

double ShapeLinear::MapToNormalized(double plain, const IParam& param) const {
  const double min = param.MinValue();
  return (plain - min) / (param.MaxValue() - min);
}

std::unique_ptr<Shape> ShapePowCurve::Clone() const {
  return std::make_unique<ShapePowCurve>(*this);
}

// The crossover knobs use exponent 4, which is above 2.5 and so gives code 6. Exponent 2 gives 4,
// 0.3 gives 5, 0.5 gives 3, and 1 falls through to 0.
int ShapePowCurve::GetDisplayCurve() const {
  if (exponent > 2.5) return 6;
  if (exponent > 1.5) return 4;
  if (exponent < 0.4) return 5;
  if (exponent < 2.0 / 3.0) return 3;
  return 0;
}

// With range 10 to 22000 and exponent 4, normalized 0.5 gives 10 + 0.0625 × 21990 ≈ 1384.4 Hz.
// MapToNormalized turns that value back into 0.5.
double ShapePowCurve::MapToValue(double normalized, const IParam& param) const {
  const double min = param.MinValue();
  return min + std::pow(normalized, exponent) * (param.MaxValue() - min);
}

double ShapePowCurve::MapToNormalized(double plain, const IParam& param) const {
  const double min = param.MinValue();
  return std::pow((plain - min) / (param.MaxValue() - min), 1.0 / exponent);
}

std::unique_ptr<Shape> ShapeExp::Clone() const {
  return std::make_unique<ShapeExp>(*this);
}

void ShapeExp::PrepareForRange(const IParam& param) {
  // The logarithm needs a positive lower end; a range starting at or below 0
  // is treated as starting just above it.
  const double min = param.MinValue();
  const double low = min > 0.0 ? min : 1e-8;
  logOffset = std::log(low);
  logScale = std::log(param.MaxValue() / low);
}

int ShapeExp::GetDisplayCurve() const {
  return 1;
}

double ShapeExp::MapToValue(double normalized, const IParam&) const {
  return std::exp(normalized * logScale + logOffset);
}

double ShapeExp::MapToNormalized(double plain, const IParam&) const {
  return (std::log(plain) - logOffset) / logScale;
}
