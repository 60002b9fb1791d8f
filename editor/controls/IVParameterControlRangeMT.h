#pragma once

#include "editor/controls/IVParameterControlMT.h"
#include "editor/controls/NeighbourRule.h"

// The value field of one crossover frequency, kept between its neighbours by
// the same rule as the crossover knobs.
class IVParameterControlRangeMT : public IVParameterControlMT {
public:
  IVParameterControlRangeMT(const IRect& rect, int paramIdx, const TextStyle& textStyle,
                            int direction, double gearing, bool promptDisabled, bool showUnit,
                            int ownParam, int lowerNeighbour, int upperNeighbour,
                            double minDistance);

  void SetDirty(bool triggerAction = true, int valIdx = kNoValIdx) override;

  // Clamps the control's value to the neighbour rule.
  void SetValueWithinNeighbours();

private:
  NeighbourRule neighbours;
};
