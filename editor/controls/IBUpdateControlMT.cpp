/*
 * An unbound bitmap button that forwards its action code to the plug-in on mouse down. It swaps to
 * frame 2 while hovered and redraws only when the hover state actually changes.
 */
#include "editor/controls/IBUpdateControlMT.h"

#include "editor/controls/PluginAction.h"

IBUpdateControlMT::IBUpdateControlMT(int x, int y, const IBitmap& bitmap, int action)
    : IControl(FrameBounds(static_cast<float>(x), static_cast<float>(y), bitmap)),
      IBitmapBase(bitmap), clickAction(action) {
  SetTooltip("Click to check for updates");
}

void IBUpdateControlMT::OnMouseDown(float, float, const MouseModifiers&) {
  if (clickAction != -1) SendPluginAction(*this, clickAction);
}

void IBUpdateControlMT::OnMouseOver(float, float, const MouseModifiers&) {
  if (hovered) return;
  hovered = true;
  // SetDirty(false) only redraws; it sends nothing.
  SetDirty(false);
}

void IBUpdateControlMT::OnMouseOut() {
  if (!hovered) return;
  hovered = false;
  SetDirty(false);
}

void IBUpdateControlMT::Draw(IGraphics& g) {
  DrawBitmapFrame(g, *this, hovered ? 2 : 1);
}
