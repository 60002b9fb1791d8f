/*
 * The corner resize handle. A press hands over to the editor's resize drag. While hovered, it
 * swaps in the resize cursor and restores the previous cursor on leaving. On each editor size
 * change it moves back into the bottom-right corner.
 */
#include "framework/graphics/ICornerResizerControl.h"

#include "framework/graphics/IGraphics.h"

// The square sits in the bottom-right corner of graphicsBounds. Bounds 0,0,400,300 with size 20
// give 380,280,400,300.
ICornerResizerControl::ICornerResizerControl(const IRect& graphicsBounds, float squareSize,
                                             const IColor& c, const IColor& overColor,
                                             const IColor& dragC)
    : IControl({graphicsBounds.R - squareSize, graphicsBounds.B - squareSize, graphicsBounds.R,
                graphicsBounds.B}),
      size(squareSize), color(c), mouseOverColor(overColor), dragColor(dragC),
      initialBounds(graphicsBounds) {}

void ICornerResizerControl::OnMouseDown(float, float, const MouseModifiers&) {
  if (GetUI() != nullptr) GetUI()->StartResizeDrag();
}

void ICornerResizerControl::OnMouseOver(float, float, const MouseModifiers&) {
  IGraphics* ui = GetUI();
  // cursorSet stops repeated mouse-over events from saving the resize cursor itself as the
  // previous cursor.
  if (ui == nullptr || cursorSet) return;
  previousCursor = ui->GetMouseCursor();
  ui->SetMouseCursor(CursorShape::ResizeCorner);
  cursorSet = true;
  SetDirty(false);
}

void ICornerResizerControl::OnMouseOut() {
  IGraphics* ui = GetUI();
  // The cursor is restored only if this control changed it.
  if (ui != nullptr && cursorSet) ui->SetMouseCursor(previousCursor);
  cursorSet = false;
  SetDirty(false);
}

void ICornerResizerControl::OnResize() {
  IGraphics* ui = GetUI();
  if (ui == nullptr) return;
  const float w = static_cast<float>(ui->Width());
  const float h = static_cast<float>(ui->Height());
  SetTargetAndDrawRECTs({w - size, h - size, w, h});
}

void ICornerResizerControl::Draw(IGraphics& g) {
  const IRect& r = GetRECT();
  // A drag in progress wins over hovering, and hovering wins over the idle colour.
  const IColor& c = g.IsResizeDrag() ? dragColor : GetMouseIsOver() ? mouseOverColor : color;
  // Fills the lower-right half of the square, the triangle with corners bottom-left, top-right and
  // bottom-right.
  g.FillTriangle(c, r.L, r.B, r.R, r.T, r.R, r.B, &GetBlend());
}
