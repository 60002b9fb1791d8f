/*
 * Crossover value field that clamps its value to a NeighbourRule on every SetDirty before the base
 * field redraws and acts on it.
 */
#include "editor/controls/IVParameterControlRangeMT.h"

#include "framework/IEditorDelegate.h"

IVParameterControlRangeMT::IVParameterControlRangeMT(const IRect& rect, int paramIdx,
                                                     const TextStyle& textStyle, int direction,
                                                     double gearing, bool promptDisabled,
                                                     bool showUnit, int ownParam,
                                                     int lowerNeighbour, int upperNeighbour,
                                                     double minDistance)
    : IVParameterControlMT(rect, paramIdx, textStyle, direction, gearing, promptDisabled, showUnit),
      neighbours{ownParam, lowerNeighbour, upperNeighbour, minDistance} {}

void IVParameterControlRangeMT::SetDirty(bool triggerAction, int valIdx) {
  // Clamping first means the base SetDirty only ever sees a value between the neighbours, whether
  // it came from a drag, the wheel or typed text.
  SetValueWithinNeighbours();
  IVParameterControlMT::SetDirty(triggerAction, valIdx);
}

void IVParameterControlRangeMT::SetValueWithinNeighbours() {
  // With no delegate the neighbours' parameters cannot be read, and the value is left alone.
  if (const IEditorDelegate* delegate = GetDelegate())
    SetValue(neighbours.Apply(*delegate, GetValue()));
}
