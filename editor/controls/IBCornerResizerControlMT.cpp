/*
 * Ties a bitmap-drawn corner handle to the editor's resize machinery. The constructor places the
 * hit and draw square in the bottom-right corner. A press or double click first picks the resize
 * mode by policy, and double clicks and rescales then report that mode's action code through
 * SendPluginAction. The base class runs the drag itself.
 */
#include "editor/controls/IBCornerResizerControlMT.h"

#include "editor/controls/PluginAction.h"
#include "framework/graphics/IGraphics.h"

IBCornerResizerControlMT::IBCornerResizerControlMT(float width, float height, const IBitmap& bitmap,
                                                   int sizeRescale, int sizeDoubleClick,
                                                   int scaleRescale, int scaleDoubleClick,
                                                   int policy, float offsetX, float offsetY)
    : ICornerResizerControl({0.0f, 0.0f, width, height}, static_cast<float>(bitmap.W())),
      IBitmapBase(bitmap), sizeRescaleAction(sizeRescale), sizeDoubleClickAction(sizeDoubleClick),
      scaleRescaleAction(scaleRescale), scaleDoubleClickAction(scaleDoubleClick),
      resizePolicy(policy), drawOffsetX(offsetX), drawOffsetY(offsetY) {
  const float s = static_cast<float>(bitmap.W());
  // With a 16-wide bitmap in a 600 x 400 editor, the square spans 585 to 599 across and 385 to 399
  // down.
  SetTargetAndDrawRECTs({width - s + 1.0f, height - s + 1.0f, width - 1.0f, height - 1.0f});
}

void IBCornerResizerControlMT::SetResizeModeFromPolicy(const MouseModifiers& mod) {
  IGraphics* ui = GetUI();
  if (ui == nullptr) return;
  if (resizePolicy == 0)
    ui->SetResizeMode(mod.C ? IGraphics::ResizeMode::Scale : IGraphics::ResizeMode::Size);
  else if (resizePolicy == 1)
    ui->SetResizeMode(IGraphics::ResizeMode::Size);
  else if (resizePolicy == 2)
    ui->SetResizeMode(IGraphics::ResizeMode::Scale);
}

void IBCornerResizerControlMT::SendModeAction(int sizeAction, int scaleAction) {
  if (resizePolicy < 0 || GetUI() == nullptr) return;
  const bool scaleMode = GetUI()->GetResizeMode() == IGraphics::ResizeMode::Scale;
  SendPluginAction(*this, scaleMode ? scaleAction : sizeAction);
}

void IBCornerResizerControlMT::OnMouseDown(float x, float y, const MouseModifiers& mod) {
  // The mode is set before the base class handles the press, so the drag begins under the mode the
  // policy picked.
  SetResizeModeFromPolicy(mod);
  ICornerResizerControl::OnMouseDown(x, y, mod);
}

void IBCornerResizerControlMT::OnMouseDblClick(float, float, const MouseModifiers& mod) {
  SetResizeModeFromPolicy(mod);
  // No drag starts here: only the mode is set and its double-click action sent.
  SendModeAction(sizeDoubleClickAction, scaleDoubleClickAction);
}

void IBCornerResizerControlMT::OnRescale() {
  SendModeAction(sizeRescaleAction, scaleRescaleAction);
}

void IBCornerResizerControlMT::Draw(IGraphics& g) {
  // The draw offset moves only the picture, not the area that takes the mouse.
  const bool lit = GetMouseIsOver() || g.IsResizeDrag();
  g.DrawBitmap(bitmap, GetRECT().Offset(drawOffsetX, drawOffsetY), lit ? 2 : 1, &GetBlend());
}
