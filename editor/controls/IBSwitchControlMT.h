#pragma once

#include "framework/graphics/IBSwitchControl.h"
#include "framework/graphics/MouseModifiers.h"

// A switch drawn from a film strip that advances its parameter by one state
// per click and keeps the modifiers of the click in progress from its mouse
// down to its mouse up, so that the parameter-change handler, which runs
// inside the click, can tell a Shift-click (exclusive mute and solo).
class IBSwitchControlMT : public IBSwitchControl {
public:
  // drawEnabled: false draws nothing (the switch still takes clicks).
  IBSwitchControlMT(int x, int y, int paramIdx, const IBitmap& bitmap, bool drawEnabled);

  void OnMouseDown(float x, float y, const MouseModifiers& mod) override;
  void OnMouseUp(float x, float y, const MouseModifiers& mod) override;
  void Draw(IGraphics& g) override;

  // The modifiers of the click in progress; all clear between clicks.
  const MouseModifiers& GetMouseMods() const { return mouseMods; }

protected:
  MouseModifiers mouseMods;

private:
  bool drawEnabled;
};
