#include "framework/IEditorDelegate.h"
#include "framework/graphics/ICornerResizerControl.h"
#include "framework/graphics/IGraphics.h"
#include "framework/graphics/IMessageBoxControl.h"
#include "framework/graphics/IPopupMenuControl.h"
#include "framework/graphics/ITextEntryControl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// How events reach the controls. A message box takes every event while it
// shows; an open popup menu or text entry comes next; otherwise a press goes
// to the topmost enabled control under the mouse, which then holds the mouse
// (drags and the release go to it) until the button is released. Keys go to
// the control under the mouse and then to the key handler.

namespace {

bool Open(const std::unique_ptr<IPopupMenuControl>& menu) {
  return menu && menu->IsOpen();
}
bool Open(const std::unique_ptr<ITextEntryControl>& entry) {
  return entry && entry->IsOpen();
}

} // namespace

IControl* IGraphics::ControlAt(float x, float y) const {
  if (cornerResizer && !cornerResizer->IsDisabled() && cornerResizer->IsHit(x, y))
    return cornerResizer.get();
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    IControl* control = it->get();
    if (!control->IsDisabled() && control->IsHit(x, y)) return control;
  }
  return nullptr;
}

void IGraphics::OnMouseDown(float x, float y, const MouseModifiers& mod) {
  mouseX = x;
  mouseY = y;
  mouseInside = true;
  HideTooltip();
  if (MessageBoxShowing()) {
    messageBox->OnMouseDown(x, y, mod);
    return;
  }
  if (Open(popupMenu)) {
    popupMenu->OnMouseDown(x, y, mod);
    return;
  }
  if (Open(textEntry)) {
    // A click elsewhere only cancels the entry.
    if (textEntry->IsHit(x, y))
      textEntry->OnMouseDown(x, y, mod);
    else
      textEntry->Cancel();
    return;
  }
  IControl* control = ControlAt(x, y);
  if (control == nullptr) return;
  captured = control;
  control->OnMouseDown(x, y, mod);
}

void IGraphics::OnMouseDblClick(float x, float y, const MouseModifiers& mod) {
  mouseX = x;
  mouseY = y;
  mouseInside = true;
  HideTooltip();
  // An open menu takes the second press as a press that picks nothing: its
  // first press opened the menu, often under the pointer.
  if (!MessageBoxShowing() && Open(popupMenu)) {
    popupMenu->OnMouseDblClick(x, y, mod);
    return;
  }
  if (MessageBoxShowing() || Open(textEntry)) {
    OnMouseDown(x, y, mod);
    return;
  }
  IControl* control = ControlAt(x, y);
  if (control == nullptr) return;
  captured = control;
  control->OnMouseDblClick(x, y, mod);
}

void IGraphics::OnMouseUp(float x, float y, const MouseModifiers& mod) {
  mouseX = x;
  mouseY = y;
  if (MessageBoxShowing()) {
    messageBox->OnMouseUp(x, y, mod);
    return;
  }
  if (resizeDrag) EndResizeDrag();
  if (captured != nullptr) {
    captured->OnMouseUp(x, y, mod);
    ReleaseMouseCapture();
    UpdateMouseOver(x, y, mod);
    return;
  }
  if (Open(popupMenu)) popupMenu->OnMouseUp(x, y, mod);
}

void IGraphics::OnMouseDrag(float x, float y, float dX, float dY, const MouseModifiers& mod) {
  mouseX = x;
  mouseY = y;
  mouseInside = true;
  if (MessageBoxShowing()) return;
  if (resizeDrag) {
    DragResize(x, y);
    return;
  }
  if (captured != nullptr) {
    captured->OnMouseDrag(x, y, dX, dY, mod);
    return;
  }
  if (Open(popupMenu)) popupMenu->OnMouseDrag(x, y, dX, dY, mod);
}

void IGraphics::OnMouseWheel(float x, float y, const MouseModifiers& mod, int notches) {
  HideTooltip();
  if (MessageBoxShowing() || Open(popupMenu) || Open(textEntry)) return;
  IControl* control = ControlAt(x, y);
  if (control == nullptr) return;
  const float d = notches > 0 ? 1.0f : -1.0f;
  for (int i = 0; i < std::abs(notches); ++i) control->OnMouseWheel(x, y, mod, d);
}

void IGraphics::OnMouseMove(float x, float y, const MouseModifiers& mod) {
  if (x != mouseX || y != mouseY) {
    lastMouseMoveMs = nowMs;
    HideTooltip();
    tooltipDismissed = false;
  }
  mouseX = x;
  mouseY = y;
  mouseInside = true;
  if (MessageBoxShowing()) {
    messageBox->OnMouseOver(x, y, mod);
    return;
  }
  if (Open(popupMenu)) {
    popupMenu->OnMouseOver(x, y, mod);
    return;
  }
  UpdateMouseOver(x, y, mod);
}

void IGraphics::OnMouseOut() {
  mouseInside = false;
  HideTooltip();
  SetMouseOverControl(nullptr, mouseX, mouseY, {});
}

bool IGraphics::OnKeyDown(float x, float y, const IKeyPress& key) {
  HideTooltip();
  if (MessageBoxShowing()) return messageBox->OnKeyDown(x, y, key), true;
  if (Open(textEntry)) return textEntry->OnKeyDown(x, y, key), true;
  if (Open(popupMenu)) return popupMenu->OnKeyDown(x, y, key), true;
  if (IControl* control = ControlAt(x, y); control != nullptr && control->OnKeyDown(x, y, key))
    return true;
  return keyHandler ? keyHandler(key, false) : false;
}

bool IGraphics::OnKeyUp(float x, float y, const IKeyPress& key) {
  // The overlays take releases as well, so that nothing below acts on them.
  if (MessageBoxShowing() || Open(textEntry) || Open(popupMenu)) return true;
  if (IControl* control = ControlAt(x, y); control != nullptr && control->OnKeyUp(x, y, key))
    return true;
  return keyHandler ? keyHandler(key, true) : false;
}

void IGraphics::UpdateMouseOver(float x, float y, const MouseModifiers& mod) {
  // While a control holds the mouse, it stays the hovered one; while a menu
  // or message box covers the editor, none is.
  IControl* control = captured != nullptr ? captured : ControlAt(x, y);
  if (MessageBoxShowing() || Open(popupMenu)) control = nullptr;
  SetMouseOverControl(control, x, y, mod);
}

void IGraphics::SetMouseOverControl(IControl* control, float x, float y,
                                    const MouseModifiers& mod) {
  if (control != mouseOverControl) {
    IControl* previous = mouseOverControl;
    mouseOverControl = control;
    if (previous != nullptr) {
      previous->SetMouseIsOver(false);
      if (mouseOverEnabled) previous->OnMouseOut();
    }
    if (control != nullptr) control->SetMouseIsOver(true);
  }
  mouseOverIdx = control != nullptr ? GetControlIdx(control) : -1;
  if (control != nullptr && mouseOverEnabled) control->OnMouseOver(x, y, mod);
}

void IGraphics::ReleaseMouseCapture() {
  captured = nullptr;
  if (resizeDrag) EndResizeDrag();
  if (cursorHidden) HideMouseCursor(false);
  EndParamGestures();
}

void IGraphics::BeginParamGesture(int paramIdx) {
  if (paramIdx < 0 || InParamGesture(paramIdx)) return;
  gestureParams.push_back(paramIdx);
  delegate.BeginInformHostOfParamChangeFromUI(paramIdx);
}

bool IGraphics::InParamGesture(int paramIdx) const {
  return std::find(gestureParams.begin(), gestureParams.end(), paramIdx) != gestureParams.end();
}

void IGraphics::EndParamGestures() {
  // Taken first: an end the host answers with a new event must not see them.
  std::vector<int> ending;
  ending.swap(gestureParams);
  for (int paramIdx : ending) delegate.EndInformHostOfParamChangeFromUI(paramIdx);
}

void IGraphics::HideMouseCursor(bool hide, bool restorePosition) {
  if (hide) {
    if (cursorHidden) return;
    cursorHidden = true;
    restoreOnShow = restorePosition;
    hiddenX = mouseX;
    hiddenY = mouseY;
    surface->ShowCursor(false);
    return;
  }
  if (!cursorHidden) return;
  cursorHidden = false;
  if (restoreOnShow) {
    restoredX = mouseX = hiddenX;
    restoredY = mouseY = hiddenY;
    ++restoreCount;
    surface->MoveCursor(hiddenX * GetTotalScale(), hiddenY * GetTotalScale());
  }
  surface->ShowCursor(true);
}

void IGraphics::SetMouseCursor(CursorShape shape) {
  cursorShape = shape;
  surface->SetCursorShape(shape);
}

void IGraphics::StartResizeDrag() {
  resizeDrag = true;
  resizeStartX = mouseX * GetTotalScale();
  resizeStartY = mouseY * GetTotalScale();
  resizeStartW = width;
  resizeStartH = height;
  resizeStartScale = drawScale;
  if (cornerResizer) cornerResizer->SetDirty(false);
}

void IGraphics::DragResize(float x, float y) {
  // The pointer in pixels, which is what the window's size follows.
  const float px = x * GetTotalScale();
  const float py = y * GetTotalScale();
  if (resizeMode == ResizeMode::Scale) {
    // The scale grows with the pointer's distance along the diagonal.
    const float start = resizeStartX + resizeStartY;
    if (start <= 0.0f) return;
    Resize(width, height, resizeStartScale * (px + py) / start);
  } else {
    const float scale = GetTotalScale();
    const int w = static_cast<int>(std::lround(resizeStartW + (px - resizeStartX) / scale));
    const int h = static_cast<int>(std::lround(resizeStartH + (py - resizeStartY) / scale));
    Resize(w, h, drawScale);
  }
}

void IGraphics::EndResizeDrag() {
  resizeDrag = false;
  if (cornerResizer) cornerResizer->SetDirty(false);
}

void IGraphics::ShowTooltip() {
  IControl* control = GetControl(mouseOverIdx);
  if (control == nullptr || control->GetTooltip().empty()) return;
  tooltipText = control->GetTooltip();
  const IRect text = MeasureText(kTooltipStyle, tooltipText);
  const float w = text.W() + 2.0f * kTooltipPadX;
  const float h = text.H() + 2.0f * kTooltipPadY;
  // Below and right of the pointer, inside the editor; above it when there is
  // no room below.
  float x = std::min(mouseX + 10.0f, static_cast<float>(width) - w);
  float y = mouseY + 20.0f;
  if (y + h > height) y = mouseY - h - 4.0f;
  x = std::max(x, 0.0f);
  y = std::max(y, 0.0f);
  tooltipRect = {x, y, x + w, y + h};
  MarkRegionDirty(tooltipRect);
}

void IGraphics::HideTooltip() {
  tooltipDismissed = true;
  if (tooltipRect.Empty()) return;
  MarkRegionDirty(tooltipRect);
  tooltipRect = {};
}
