#pragma once

#include <memory>

class IParam;

// The mapping between a parameter's plain value (in its own units, such as Hz
// or dB) and the normalized value 0 to 1 that hosts and controls use. Shapes
// read the range of the parameter they are given.
class Shape {
public:
  virtual ~Shape() = default;

  // A new copy of the shape with its data, owned by the caller.
  virtual std::unique_ptr<Shape> Clone() const = 0;
  // Computes the shape's constants from the parameter's range.
  virtual void PrepareForRange(const IParam& param);
  // Curve code for hosts that draw a taper: 0 linear, 1 exponential, 3 to 6
  // the power curves by exponent.
  virtual int GetDisplayCurve() const = 0;
  virtual double MapToValue(double normalized, const IParam& param) const = 0;
  virtual double MapToNormalized(double plain, const IParam& param) const = 0;
};

// Straight line from the minimum to the maximum.
class ShapeLinear : public Shape {
public:
  std::unique_ptr<Shape> Clone() const override;
  int GetDisplayCurve() const override;
  double MapToValue(double normalized, const IParam& param) const override;
  double MapToNormalized(double plain, const IParam& param) const override;
};

// value = min + n^exponent (max - min): exponents above 1 give the lower part
// of the range more travel, as a crossover frequency knob wants.
class ShapePowCurve : public Shape {
public:
  explicit ShapePowCurve(double exponent) : exponent(exponent) {}

  std::unique_ptr<Shape> Clone() const override;
  int GetDisplayCurve() const override;
  double MapToValue(double normalized, const IParam& param) const override;
  double MapToNormalized(double plain, const IParam& param) const override;

  double Exponent() const { return exponent; }

private:
  double exponent;
};

// value = exp(n logScale + logOffset): equal travel per ratio of the value.
class ShapeExp : public Shape {
public:
  std::unique_ptr<Shape> Clone() const override;
  void PrepareForRange(const IParam& param) override;
  int GetDisplayCurve() const override;
  double MapToValue(double normalized, const IParam& param) const override;
  double MapToNormalized(double plain, const IParam& param) const override;

  double LogScale() const { return logScale; }
  double LogOffset() const { return logOffset; }

private:
  double logScale = 1.0;
  double logOffset = 1.0;
};
