#include "editor/controls/IBSwitchControlMT.h"

IBSwitchControlMT::IBSwitchControlMT(int x, int y, int paramIdx, const IBitmap& bitmap, bool draw)
    : IBSwitchControl(static_cast<float>(x), static_cast<float>(y), bitmap, paramIdx),
      drawEnabled(draw) {}

void IBSwitchControlMT::OnMouseDown(float x, float y, const MouseModifiers& mod) {
  // Kept before the click advances the switch: the change it sends sees them.
  mouseMods = mod;
  IBSwitchControl::OnMouseDown(x, y, mod);
}

void IBSwitchControlMT::OnMouseUp(float x, float y, const MouseModifiers& mod) {
  mouseMods = {};
  IBSwitchControl::OnMouseUp(x, y, mod);
}

void IBSwitchControlMT::Draw(IGraphics& g) {
  if (drawEnabled) IBSwitchControl::Draw(g);
}
