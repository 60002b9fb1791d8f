/*
 * Keeps a crossover knob's value inside its NeighbourRule. Every SetDirty first clamps the current
 * value against the neighbours' parameter values and only then hands over to the base knob, so any
 * path that ends in SetDirty works with the clamped value.
 */
#include "editor/controls/IBKnobMultiControlRangeMT.h"

#include "framework/IEditorDelegate.h"

IBKnobMultiControlRangeMT::IBKnobMultiControlRangeMT(
    int x, int y, int paramIdx, const IBitmap& bitmap, const TextStyle& textStyle,
    const IColor& valueBoxColor, int entryLength, int direction, double gearing,
    bool promptDisabled, bool showValueOnHover, bool showUnit, int valueBoxAlign,
    bool alwaysShowValue, bool drawValueBox, float farAlignOffset, int ownParam, int lowerNeighbour,
    int upperNeighbour, double minDistance)
    : IBKnobMultiControlMT(x, y, paramIdx, bitmap, textStyle, valueBoxColor, entryLength, direction,
                           gearing, promptDisabled, showValueOnHover, showUnit, valueBoxAlign,
                           alwaysShowValue, drawValueBox, farAlignOffset),
      neighbours{ownParam, lowerNeighbour, upperNeighbour, minDistance} {}

void IBKnobMultiControlRangeMT::SetDirty(bool triggerAction, int valIdx) {
  // Clamping before the base call means the base redraws and, with triggerAction set, acts on the
  // value already kept between the neighbours.
  SetValueWithinNeighbours();
  IBKnobMultiControlMT::SetDirty(triggerAction, valIdx);
}

void IBKnobMultiControlRangeMT::SetValueWithinNeighbours() {
  // Without a delegate there are no parameters to read, so the value stays as it is.
  if (const IEditorDelegate* delegate = GetDelegate())
    SetValue(neighbours.Apply(*delegate, GetValue()));
}
