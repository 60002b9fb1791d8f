/*
 * Clamps a normalised value in the own parameter's plain units between the neighbours' current
 * values offset by minDistance, then normalises it again.
 */
#include "editor/controls/NeighbourRule.h"

#include "core/IParam.h"
#include "framework/IEditorDelegate.h"

double NeighbourRule::Apply(const IEditorDelegate& delegate, double normalized) const {
  const IParam* own = delegate.GetParam(ownParam);
  if (own == nullptr) return normalized;
  const IParam* lower = delegate.GetParam(lowerNeighbour);
  const IParam* upper = delegate.GetParam(upperNeighbour);
  const double lo = lower != nullptr ? lower->Value() + minDistance : own->MinValue();
  const double hi = upper != nullptr ? upper->Value() - minDistance : own->MaxValue();
  double v = own->DenormalizeValue(normalized);
  v = v < lo ? lo : v;
  // Tested after the lower limit, so the upper one wins: lower 1000, upper 1100 and distance 100
  // give lo 1100, hi 1000, and the result is 1000.
  if (v > hi) v = hi;
  return own->NormalizeValue(v);
}
