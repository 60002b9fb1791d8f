#pragma once

#include "framework/graphics/IBitmapBase.h"
#include "framework/graphics/IControl.h"

// A button drawn from a film strip that opens the editor's menu of its
// parameter's display texts (the current one checked) and sets the chosen
// one; optionally the wheel steps through the entries. A double click is a
// second click.
class IBPopupMenuMT : public IControl, public IBitmapBase {
public:
  // hidden: draws nothing but still opens its menu. hoverFrames: draws frame
  // 2 while the mouse is over it and frame 1 otherwise, instead of the frame
  // of its value.
  IBPopupMenuMT(int x, int y, int paramIdx, const IBitmap& bitmap, bool wheelEnabled,
                ActionFunction actionFunction, bool hidden, bool hoverFrames);

  void OnMouseDown(float x, float y, const MouseModifiers& mod) override;
  // With the wheel enabled, a notch away from the user moves to the previous
  // entry, towards the user to the next, within the list.
  void OnMouseWheel(float x, float y, const MouseModifiers& mod, float d) override;
  void OnMouseOver(float x, float y, const MouseModifiers& mod) override;
  void OnMouseOut() override;
  // The bitmap is loaded again for the new scale.
  void OnRescale() override;
  void Draw(IGraphics& g) override;

  bool IsHovered() const { return hovered; }

private:
  bool wheelEnabled;
  bool hidden;
  bool hoverFrames;
  bool hovered = false;
};
