#pragma once

#include "editor/controls/IBKnobMultiControlMT.h"
#include "editor/controls/NeighbourRule.h"

// The knob of one crossover frequency: whatever sets its value (a drag, the
// wheel, typed text or a value pushed from the plug-in), it keeps at least
// minDistance from the crossovers below and above it (-1: none). A pushed
// value beyond a neighbour is shown clamped and not sent back.
class IBKnobMultiControlRangeMT : public IBKnobMultiControlMT {
public:
  IBKnobMultiControlRangeMT(int x, int y, int paramIdx, const IBitmap& bitmap,
                            const TextStyle& textStyle, const IColor& valueBoxColor,
                            int entryLength, int direction, double gearing, bool promptDisabled,
                            bool showValueOnHover, bool showUnit, int valueBoxAlign,
                            bool alwaysShowValue, bool drawValueBox, float farAlignOffset,
                            int ownParam, int lowerNeighbour, int upperNeighbour,
                            double minDistance);

  void SetDirty(bool triggerAction = true, int valIdx = kNoValIdx) override;

  // Clamps the control's value to the neighbour rule.
  void SetValueWithinNeighbours();

private:
  NeighbourRule neighbours;
};
