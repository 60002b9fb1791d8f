#pragma once

#include "framework/graphics/IBitmapBase.h"
#include "framework/graphics/ICornerResizerControl.h"

// The editor's bottom-right handle drawn from a two-frame bitmap (frame 2
// while the mouse is over it or a resize drag runs). Pressing it sets the
// editor's resize mode by the policy and starts the resize drag; a double
// click and every rescale of the editor send the action code of the mode to
// the plug-in's parameter-change handler (-1: nothing for it to do).
class IBCornerResizerControlMT : public ICornerResizerControl, public IBitmapBase {
public:
  // resizePolicy: 0 size mode, scale mode while Ctrl is held; 1 always size
  // mode; 2 always scale mode; below 0 the mode is left alone and no action
  // is sent. The handle's side is the bitmap's width; it is built one unit
  // inside the corner of a width x height editor and sits flush in the corner
  // once the editor resizes it.
  IBCornerResizerControlMT(float width, float height, const IBitmap& bitmap, int sizeRescaleAction,
                           int sizeDoubleClickAction, int scaleRescaleAction,
                           int scaleDoubleClickAction, int resizePolicy, float drawOffsetX = 0.0f,
                           float drawOffsetY = 0.0f);

  void OnMouseDown(float x, float y, const MouseModifiers& mod) override;
  void OnMouseDblClick(float x, float y, const MouseModifiers& mod) override;
  void OnRescale() override;
  void Draw(IGraphics& g) override;

private:
  void SetResizeModeFromPolicy(const MouseModifiers& mod);
  // The action of the editor's current resize mode.
  void SendModeAction(int sizeAction, int scaleAction);

  int sizeRescaleAction;
  int sizeDoubleClickAction;
  int scaleRescaleAction;
  int scaleDoubleClickAction;
  int resizePolicy;
  float drawOffsetX;
  float drawOffsetY;
};
