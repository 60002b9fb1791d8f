/*
 * A film-strip button bound to a list parameter. A mouse down opens the framework's prompt for the
 * parameter, and the wheel moves one entry per notch. The hover handlers flip a flag and redraw
 * only when it changes, and Draw uses that flag to pick frame 1 or 2.
 */
#include "editor/controls/IBPopupMenuMT.h"

#include "core/IParam.h"
#include "framework/graphics/IGraphics.h"

#include <algorithm>

IBPopupMenuMT::IBPopupMenuMT(int x, int y, int paramIdx, const IBitmap& bitmap, bool wheel,
                             ActionFunction actionFunction, bool hide, bool hoverFrame)
    : IControl(FrameBounds(static_cast<float>(x), static_cast<float>(y), bitmap), paramIdx,
               std::move(actionFunction)),
      IBitmapBase(bitmap), wheelEnabled(wheel), hidden(hide), hoverFrames(hoverFrame) {
  // Prompts are switched on so that the mouse down can open the menu.
  SetPromptDisabled(false);
}

void IBPopupMenuMT::OnMouseDown(float, float, const MouseModifiers&) {
  PromptUserInput(0);
}

void IBPopupMenuMT::OnMouseWheel(float, float, const MouseModifiers&, float d) {
  const IParam* param = GetParam();
  if (!wheelEnabled || param == nullptr) return;
  const double range = param->MaxValue() - param->MinValue();
  // A parameter with no span has no entries to step between.
  if (range <= 0.0) return;
  // Entries are counted from 0, as the list parameters' minimum is.
  const int entry = static_cast<int>(param->Value()) - static_cast<int>(d);
  // For entries 0..3 (range 3) at entry 1, d = 1 gives entry 0, so 0.0, and d = -1 gives entry 2,
  // so about 0.667; entry -1 clamps to 0. A delta below one notch truncates to no move.
  SetValue(std::clamp(entry / range, 0.0, 1.0));
  SetDirty(true);
}

void IBPopupMenuMT::OnMouseOver(float, float, const MouseModifiers&) {
  if (hovered) return;
  hovered = true;
  // SetDirty(false) redraws without triggering the action.
  SetDirty(false);
}

void IBPopupMenuMT::OnMouseOut() {
  if (!hovered) return;
  hovered = false;
  SetDirty(false);
}

void IBPopupMenuMT::OnRescale() {
  if (GetUI() != nullptr) ReloadBitmap(*GetUI());
}

void IBPopupMenuMT::Draw(IGraphics& g) {
  if (hidden) return;
  if (hoverFrames)
    DrawBitmapFrame(g, *this, hovered ? 2 : 1);
  else
    DrawBitmap(g, *this);
}
