#pragma once

class IEditorDelegate;

// The rule that keeps a crossover control's value between its neighbours: at
// least minDistance (in the parameter's plain units) above the lower
// neighbour's value and below the upper one's, the own parameter's range
// standing in for a missing neighbour (-1). The neighbours' values are their
// parameters' current values, not their controls'. When the neighbours are
// closer than twice the distance, the upper limit wins.
struct NeighbourRule {
  int ownParam = -1;
  int lowerNeighbour = -1;
  int upperNeighbour = -1;
  double minDistance = 0.0;

  // The normalised value kept within the rule; unchanged when the own
  // parameter is unknown.
  double Apply(const IEditorDelegate& delegate, double normalized) const;
};
