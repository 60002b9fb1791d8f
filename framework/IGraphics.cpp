/*
 * Keeps an editor's controls, popup menu, design size and draw scale in memory, with no window
 * behind them. Attached controls are owned here and are found by index, tag or bound parameter.
 * Resize clamps to limits set beforehand and counts only real changes.
 */
#include "framework/IGraphics.h"

#include <algorithm>
#include <stdexcept>

IGraphics::IGraphics(IEditorDelegate& delegate, int width, int height, int fps, float scale)
    : delegate(delegate), width(width), height(height), fps(fps), drawScale(scale) {}

IGraphics::~IGraphics() = default;

// A tag of -1 keeps the control's own tag; the list owns the control from here, so
// RemoveAllControls or the destructor deletes it.
IControl* IGraphics::AttachControl(IControl* control, int tag) {
  control->SetGraphics(this);
  if (tag != -1) control->SetTag(tag);
  controls.emplace_back(control);
  return control;
}

IControl* IGraphics::GetControl(int index) const {
  if (index < 0 || index >= NControls()) return nullptr;
  return controls[static_cast<size_t>(index)].get();
}

IControl* IGraphics::GetControlWithTag(int tag) const {
  for (const auto& control : controls)
    if (control->GetTag() == tag) return control.get();
  throw std::out_of_range("no control with this tag");
}

void IGraphics::ForControlWithParam(int paramIdx, const std::function<void(IControl&)>& func) {
  for (auto& control : controls)
    if (control->GetParamIdx() == paramIdx) func(*control);
}

void IGraphics::RemoveAllControls() {
  controls.clear();
}

// Clamped first, so with a maximum width of 800 a request for 1000 sets 800; a request that clamps
// to the current size and scale leaves ResizeCount unchanged.
void IGraphics::Resize(int newWidth, int newHeight, float newScale) {
  newWidth = std::clamp(newWidth, minWidth, maxWidth);
  newHeight = std::clamp(newHeight, minHeight, maxHeight);
  newScale = std::clamp(newScale, minScale, maxScale);
  if (newWidth == width && newHeight == height && newScale == drawScale) return;
  width = newWidth;
  height = newHeight;
  drawScale = newScale;
  ++resizeCount;
}

void IGraphics::SetSizeLimits(int minW, int maxW, int minH, int maxH) {
  minWidth = minW;
  maxWidth = maxW;
  minHeight = minH;
  maxHeight = maxH;
}

void IGraphics::SetScaleLimits(float newMin, float newMax) {
  minScale = newMin;
  maxScale = newMax;
}

// Replaces and deletes any earlier popup menu.
void IGraphics::AttachPopupMenuControl(IPopupMenuControl* control) {
  control->SetGraphics(this);
  popupMenu.reset(control);
}

void IGraphics::ShowMessageBox(const std::string& text, const std::string& caption, int) {
  lastMessageText = text;
  lastMessageCaption = caption;
}
