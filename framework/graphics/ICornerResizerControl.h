#pragma once

#include "framework/graphics/DrawingSurface.h"
#include "framework/graphics/IColor.h"
#include "framework/graphics/IControl.h"

// The square handle in the editor's bottom-right corner: pressing it starts
// the editor's resize drag (size or scale, by the editor's resize mode); the
// resize cursor shows while the mouse is over it. The editor keeps it apart
// from the control list and calls its resize and rescale operations whenever
// its size or draw scale changes.
class ICornerResizerControl : public IControl {
public:
  // graphicsBounds: the editor's bounds at construction; size: the square's side.
  ICornerResizerControl(const IRect& graphicsBounds, float size,
                        const IColor& color = {10, 0, 0, 0},
                        const IColor& mouseOverColor = {255, 0, 0, 0},
                        const IColor& dragColor = {255, 0, 0, 0});

  void OnMouseDown(float x, float y, const MouseModifiers& mod) override;
  void OnMouseOver(float x, float y, const MouseModifiers& mod) override;
  void OnMouseOut() override;
  // Moves the square into the editor's current corner.
  void OnResize() override;
  void Draw(IGraphics& g) override;

  float GetSize() const { return size; }
  const IRect& GetInitialBounds() const { return initialBounds; }

protected:
  float size;
  IColor color;
  IColor mouseOverColor;
  IColor dragColor;
  IRect initialBounds;

private:
  CursorShape previousCursor = CursorShape::Arrow;
  bool cursorSet = false;
};
