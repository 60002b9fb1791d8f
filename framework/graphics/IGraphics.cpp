/*
 * Holds the editor's design size and scales, owns its attached controls, corner resizer and
 * overlays (popup menu, text entry, message box), and loads bitmaps and fonts from its resource
 * library. Size changes go through Resize. It clamps to the limits, resizes the drawing surface,
 * rebuilds the context and calls each control's resize and rescale operations. Last, it tells the
 * host, unless the change came from the host. Controls report value changes through
 * UpdatePeerControls and ask for input through PromptUserInput, which opens one overlay at a time.
 * OverlayChanged keeps hover and keyboard state in step with what is open.
 */
#include "framework/graphics/IGraphics.h"

#include "core/IParam.h"
#include "framework/IEditorDelegate.h"
#include "framework/graphics/BitmapImage.h"
#include "framework/graphics/ICornerResizerControl.h"
#include "framework/graphics/IMessageBoxControl.h"
#include "framework/graphics/IPopupMenu.h"
#include "framework/graphics/IPopupMenuControl.h"
#include "framework/graphics/ITextEntryControl.h"
#include "framework/graphics/ImageDrawingSurface.h"
#include "framework/graphics/ParamTextInput.h"
#include "framework/graphics/ResourceLibrary.h"
#include "framework/graphics/UrlOpener.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

// The editor's state: size and scale, the control list, overlays, message
// box, URL opener and resources. Events are in IGraphicsEvents.cpp, drawing in
// IGraphicsDrawing.cpp.

IGraphics::IGraphics(IEditorDelegate& dlg, int w, int h, int framesPerSecond, float scale)
    : delegate(dlg), width(std::max(w, 1)), height(std::max(h, 1)),
      fps(std::max(framesPerSecond, 1)), drawScale(scale > 0.0f ? scale : 1.0f),
      urlOpener(OpenUrlWithSystem), resources(&ResourceLibrary::Embedded()),
      surface(std::make_unique<ImageDrawingSurface>(PixelWidth(), PixelHeight())) {
  // The context is made once the surface exists, at its pixel size. A zero or negative size or
  // frame rate was raised to 1, and a non-positive scale became 1.
  MakeContext();
}

IGraphics::~IGraphics() {
  // OverlayChanged skips its hover update while this is set, so closing the overlays below leaves
  // hover state alone.
  tearingDown = true;
  // A drag cut short by closing still ends its gestures at the host.
  EndParamGestures();
  // Overlays and controls go before the drawing context they may use.
  CloseOverlays();
  controls.clear();
  cornerResizer.reset();
  if (cr != nullptr) cairo_destroy(cr);
}

int IGraphics::PixelWidth() const {
  // The design width in pixels at the total scale, at least 1. A width of 400 at a total scale of
  // 1.5 gives 600.
  return std::max(1, static_cast<int>(std::lround(width * GetTotalScale())));
}

int IGraphics::PixelHeight() const {
  return std::max(1, static_cast<int>(std::lround(height * GetTotalScale())));
}

void IGraphics::SetScreenScale(float scale, bool notifyHost) {
  // Rejects zero, negative and NaN scales, because the negated comparison is true for NaN. Also
  // rejects an unchanged scale.
  if (!(scale > 0.0f) || scale == screenScale) return;
  screenScale = scale;
  surface->SetPixelSize(PixelWidth(), PixelHeight());
  MakeContext();
  HideTooltip();
  SetAllControlsDirty();
  // Only the editor the delegate currently shows asks the host to resize.
  if (notifyHost && delegate.GetUI() == this)
    delegate.EditorResizeFromUI(PixelWidth(), PixelHeight());
}

void IGraphics::Resize(int newWidth, int newHeight, float newScale) {
  // Out-of-range requests are clamped rather than refused, so a request may land on a limit.
  newWidth = std::clamp(newWidth, minWidth, maxWidth);
  newHeight = std::clamp(newHeight, minHeight, maxHeight);
  newScale = std::clamp(newScale, minScale, maxScale);
  const bool sizeChanged = newWidth != width || newHeight != height;
  const bool scaleChanged = newScale != drawScale;
  // When the clamped request matches the current state, nothing happens and the host is not
  // notified.
  if (!sizeChanged && !scaleChanged) return;
  width = newWidth;
  height = newHeight;
  drawScale = newScale;
  ++resizeCount;
  // The surface and context are rebuilt before the control operations run, so controls see the new
  // pixel size.
  surface->SetPixelSize(PixelWidth(), PixelHeight());
  MakeContext();
  HideTooltip();

  // Size operations run before scale operations. The message box follows only size; the corner
  // resizer follows both.
  if (sizeChanged) {
    for (auto& control : controls) control->OnResize();
    if (cornerResizer) cornerResizer->OnResize();
    if (messageBox) messageBox->OnResize();
  }
  if (scaleChanged) {
    for (auto& control : controls) control->OnRescale();
    if (cornerResizer) cornerResizer->OnRescale();
  }
  // Every control is redrawn after either kind of change.
  SetAllControlsDirty();
  // Only the open editor has a host window to resize; an editor still being
  // built (given its last size) or probed for its size has none.
  if (!followingHost && delegate.GetUI() == this)
    delegate.EditorResizeFromUI(PixelWidth(), PixelHeight());
}

void IGraphics::FollowHostSize(int pixelWidth, int pixelHeight) {
  // Zero or negative host sizes are ignored.
  if (pixelWidth <= 0 || pixelHeight <= 0) return;
  // The size the editor has, often the host's echo of the editor's own
  // request: fitting the scale to it again would change it by rounding.
  if (pixelWidth == PixelWidth() && pixelHeight == PixelHeight()) return;
  // Set while resizing, so Resize does not send the host's own size back to it.
  followingHost = true;
  // In Scale mode the design size stays and only the draw scale changes to fit. Otherwise the
  // pixel size is snapped to the limits and turned into a design size at the current scale.
  if (resizeMode == ResizeMode::Scale) {
    Resize(width, height, ScaleToFit(pixelWidth, pixelHeight));
  } else {
    int w = pixelWidth;
    int h = pixelHeight;
    ConstrainPixelSize(w, h);
    // For example, a host size of 900x600 at a total scale of 1.5 gives a design size of 600x400,
    // if the limits allow it.
    Resize(static_cast<int>(std::lround(w / GetTotalScale())),
           static_cast<int>(std::lround(h / GetTotalScale())), drawScale);
  }
  followingHost = false;
}

float IGraphics::ScaleToFit(int pixelWidth, int pixelHeight) const {
  // The largest draw scale whose picture fits both sides.
  const float scale = std::min(static_cast<float>(pixelWidth) / static_cast<float>(width),
                               static_cast<float>(pixelHeight) / static_cast<float>(height));
  // A 400x300 design in 800x900 pixels gives min(2, 3) = 2. This is divided by the screen scale
  // and clamped to the scale limits.
  return std::clamp(scale / screenScale, minScale, maxScale);
}

// Turns a proposed pixel size into one the editor can take, and writes it back through the
// references.
void IGraphics::ConstrainPixelSize(int& pixelWidth, int& pixelHeight) const {
  if (resizeMode == ResizeMode::Scale) {
    const float scale = ScaleToFit(pixelWidth, pixelHeight) * screenScale;
    // Scale mode keeps the design aspect. For a 400x300 design at screen scale 1, 800x900 becomes
    // 800x600.
    pixelWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
    pixelHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
  } else {
    const float scale = GetTotalScale();
    // Otherwise the size goes to design units, is clamped to the size limits and comes back, so
    // the result is a whole design size at the current scale.
    const int w = std::clamp(static_cast<int>(std::lround(pixelWidth / scale)), minWidth, maxWidth);
    const int h =
        std::clamp(static_cast<int>(std::lround(pixelHeight / scale)), minHeight, maxHeight);
    pixelWidth = std::max(1, static_cast<int>(std::lround(w * scale)));
    pixelHeight = std::max(1, static_cast<int>(std::lround(h * scale)));
  }
}

void IGraphics::SetSizeLimits(int minW, int maxW, int minH, int maxH) {
  // Reversed arguments are put in order, and the minimums are at least 1.
  minWidth = std::max(1, std::min(minW, maxW));
  maxWidth = std::max(minW, maxW);
  minHeight = std::max(1, std::min(minH, maxH));
  maxHeight = std::max(minH, maxH);
}

void IGraphics::SetScaleLimits(float newMin, float newMax) {
  // The two bounds are put in order.
  minScale = std::min(newMin, newMax);
  maxScale = std::max(newMin, newMax);
}

IControl* IGraphics::AttachControl(IControl* control, int tag, const char* group) {
  if (control == nullptr) return nullptr;
  // A non-negative tag already in use refuses the control. The control is deleted and null is
  // returned, so the caller must not use its pointer afterwards. Negative tags are never checked.
  if (tag >= 0) {
    for (const auto& c : controls) {
      if (c->GetTag() == tag) {
        delete control;
        return nullptr;
      }
    }
  }
  // From here the control list owns the control. Its operations run in this order: init, resize,
  // rescale. Then it joins the list, is told it is attached and is marked for a first draw without
  // sending values.
  control->SetTag(tag);
  control->SetGroup(group);
  control->SetGraphics(this);
  control->OnInit();
  control->OnResize();
  control->OnRescale();
  controls.emplace_back(control);
  control->OnAttached();
  control->SetDirty(false);
  return control;
}

IControl* IGraphics::GetControl(int index) const {
  if (index < 0 || index >= NControls()) return nullptr;
  return controls[static_cast<size_t>(index)].get();
}

IControl* IGraphics::GetControlWithTag(int tag) const {
  for (const auto& control : controls)
    if (control->GetTag() == tag) return control.get();
  // Unlike GetControl, a missing tag throws std::out_of_range instead of returning null.
  throw std::out_of_range("no control with this tag");
}

int IGraphics::GetControlIdx(const IControl* control) const {
  for (int i = 0; i < NControls(); ++i)
    if (controls[static_cast<size_t>(i)].get() == control) return i;
  return -1;
}

void IGraphics::ForControlWithParam(int paramIdx, const std::function<void(IControl&)>& func) {
  for (auto& control : controls) {
    for (int v = 0; v < control->NVals(); ++v) {
      if (control->GetParamIdx(v) == paramIdx) {
        func(*control);
        // One call per control, even when several of its slots share the parameter.
        break;
      }
    }
  }
}

void IGraphics::ForControlInGroup(const std::string& group,
                                  const std::function<void(IControl&)>& func) {
  for (auto& control : controls)
    if (control->GetGroup() == group) func(*control);
}

void IGraphics::RemoveAllControls() {
  // tearingDown is set only while the overlays close, so OverlayChanged leaves hover alone.
  // Capture and hover are then cleared before the controls they point at are destroyed.
  tearingDown = true;
  CloseOverlays();
  tearingDown = false;
  ReleaseMouseCapture();
  mouseOverControl = nullptr;
  mouseOverIdx = -1;
  controls.clear();
  cornerResizer.reset();
  // The whole editor is redrawn once the controls are gone.
  MarkRegionDirty(GetBounds());
}

void IGraphics::UpdatePeerControls(IControl* caller, int valIdx) {
  const int paramIdx = caller->GetParamIdx(valIdx);
  // Unbound slots have no peers.
  if (paramIdx < 0) return;
  const double value = caller->GetValue(valIdx);
  for (auto& control : controls) {
    // The caller already has the value.
    if (control.get() == caller) continue;
    for (int v = 0; v < control->NVals(); ++v)
      if (control->GetParamIdx(v) == paramIdx) control->SetValueFromDelegate(value, v);
  }
}

void IGraphics::AttachCornerResizer(ICornerResizerControl* control, ResizeMode mode,
                                    bool layoutAfterResize) {
  if (control == nullptr) return;
  // Only one resizer is allowed. A second one is deleted, and the first keeps its mode.
  if (cornerResizer) {
    delete control;
    return;
  }
  cornerResizer.reset(control);
  // The resize mode chosen here decides how FollowHostSize and ConstrainPixelSize treat sizes.
  resizeMode = mode;
  layoutOnResize = layoutAfterResize;
  control->SetGraphics(this);
  control->OnInit();
  control->OnResize();
  control->OnRescale();
  control->OnAttached();
  control->SetDirty(false);
}

void IGraphics::AttachTextEntryControl() {
  // Made once, on first use. Later calls keep the existing one.
  if (textEntry) return;
  textEntry = std::make_unique<ITextEntryControl>();
  textEntry->SetGraphics(this);
}

void IGraphics::AttachPopupMenuControl(const TextStyle& style, const IRect& bounds) {
  // Made once. Later calls keep the first style and bounds.
  if (popupMenu) return;
  popupMenu = std::make_unique<IPopupMenuControl>(style, bounds);
  popupMenu->SetGraphics(this);
}

void IGraphics::CreatePopupMenu(IControl& owner, IPopupMenu& menu, const IRect& anchor,
                                int valIdx) {
  // Nothing opens over a message box.
  if (MessageBoxShowing()) return;
  AttachPopupMenuControl();
  // Only one overlay is open at a time. An open text entry is cancelled and an open menu abandoned
  // before the new menu opens.
  if (textEntry && textEntry->IsOpen()) textEntry->Cancel();
  if (popupMenu->IsOpen()) popupMenu->Abandon();
  HideTooltip();
  popupMenu->Open(owner, menu, anchor, valIdx);
}

void IGraphics::CreateTextEntry(IControl& owner, const TextStyle& style, const IRect& bounds,
                                const std::string& initialText, int valIdx) {
  if (MessageBoxShowing()) return;
  AttachTextEntryControl();
  if (popupMenu && popupMenu->IsOpen()) popupMenu->Abandon();
  if (textEntry->IsOpen()) textEntry->Cancel();
  HideTooltip();
  // The entry takes at most the owner's text entry length.
  textEntry->Open(owner, style, bounds, initialText, owner.GetTextEntryLength(), valIdx);
}

void IGraphics::PromptUserInput(IControl& control, const IRect& bounds, int valIdx) {
  const IParam* param = control.GetParam(valIdx);
  if (param == nullptr) return;
  // List parameters get a menu of their display texts. Every other kind gets a text entry with the
  // current value as text.
  if (IsListParam(*param)) {
    // The display texts in order, the current one checked.
    if (!promptMenu) promptMenu = std::make_unique<IPopupMenu>();
    // The one prompt menu is reused, so its items are cleared first.
    promptMenu->Clear();
    const double current = param->Value();
    for (int i = 0; i < param->CountValueTexts(); ++i) {
      double value = 0.0;
      const char* text = param->GetValueTextAt(i, &value);
      // An item is checked only when its plain value equals the parameter's current value exactly.
      promptMenu->AddItem(text, value == current ? IPopupMenu::Item::kChecked : 0);
    }
    CreatePopupMenu(control, *promptMenu, bounds, valIdx);
  } else {
    CreateTextEntry(control, control.GetText(), bounds, EntryTextOf(*param), valIdx);
  }
  // The control is redrawn without sending its value.
  control.SetDirty(false);
}

// The third argument is not used.
void IGraphics::ShowMessageBox(const std::string& text, const std::string& caption, int,
                               MessageBoxCompletion completion) {
  lastMessageText = text;
  lastMessageCaption = caption;
  // Capture is released and the other overlays are cancelled before the box shows.
  ReleaseMouseCapture();
  if (popupMenu && popupMenu->IsOpen()) popupMenu->Cancel();
  if (textEntry && textEntry->IsOpen()) textEntry->Cancel();
  HideTooltip();
  if (!messageBox) {
    // Created on first use and kept for later boxes.
    messageBox = std::make_unique<IMessageBoxControl>();
    messageBox->SetGraphics(this);
  }
  // A box still showing is replaced; its completion runs as if OK was pressed.
  if (messageBox->IsShowing()) messageBox->Close();
  messageBox->Show(text, caption, std::move(completion));
}

void IGraphics::OverlayChanged() {
  const bool entryOpen = textEntry && textEntry->IsOpen();
  // The keyboard hold follows whether a text entry is open. The surface is told only when that
  // changes.
  if (entryOpen != keyboardHeld) {
    keyboardHeld = entryOpen;
    surface->HoldKeyboard(entryOpen);
  }
  const bool covers = MessageBoxShowing() || (popupMenu && popupMenu->IsOpen());
  // Nothing happens when the coverage has not changed or while the editor is tearing down.
  if (covers == overlayCovers || tearingDown) return;
  overlayCovers = covers;
  // Covered: nothing is hovered. Uncovered: whatever the pointer is over now,
  // without waiting for it to move.
  if (covers || !mouseInside)
    SetMouseOverControl(nullptr, mouseX, mouseY, {});
  else
    UpdateMouseOver(mouseX, mouseY, {});
}

void IGraphics::OnKeyboardLost() {
  // Losing the keyboard cancels any open entry.
  if (textEntry && textEntry->IsOpen()) textEntry->Cancel();
}

bool IGraphics::MessageBoxShowing() const {
  return messageBox && messageBox->IsShowing();
}

bool IGraphics::OpenURL(const std::string& url, const char*, const char*, const char*) {
  // Only the URL is used. Without an opener the call returns false.
  return urlOpener ? urlOpener(url) : false;
}

void IGraphics::EnableTooltips(bool enable) {
  tooltipsEnabled = enable;
  if (!enable) HideTooltip();
}

void IGraphics::CloseOverlays() {
  // Used by the destructor and RemoveAllControls to close every overlay at once.
  if (popupMenu) popupMenu->Abandon();
  if (textEntry && textEntry->IsOpen()) textEntry->Cancel();
  if (messageBox) messageBox->Abandon();
  HideTooltip();
}

void IGraphics::SetResources(const ResourceLibrary& library) {
  resources = &library;
  // Cached images came from the old library, so the cache is emptied. Bitmaps already handed out
  // keep their own shared image.
  bitmaps.clear();
}

IBitmap IGraphics::LoadBitmap(const std::string& name, int nFrames, bool framesAreHorizontal) {
  const std::string resourceName = BitmapResourceName(name);
  // Images are cached by resource name, so every load of one name shares one decoded image.
  auto it = bitmaps.find(resourceName);
  if (it == bitmaps.end()) {
    std::shared_ptr<BitmapImage> image = BitmapImage::FromPng(resources->Find(resourceName));
    // A missing or undecodable resource returns an invalid bitmap and caches nothing, so a later
    // load tries again.
    if (!image) return {};
    it = bitmaps.emplace(resourceName, std::move(image)).first;
  }
  return IBitmap(it->second, nFrames, framesAreHorizontal, resourceName);
}

bool IGraphics::LoadFont(const std::string& fontKey, const std::string& fileName) {
  // The font is read from the resource library under its file's resource name. A key already
  // loaded keeps its first font.
  return fonts.Load(fontKey, resources->Find(ResourceNameOfFile(fileName)));
}

void IGraphics::SetDrawingSurface(std::unique_ptr<DrawingSurface> newSurface) {
  // A null surface is ignored, and the current one is kept.
  if (!newSurface) return;
  surface = std::move(newSurface);
  surface->SetPixelSize(PixelWidth(), PixelHeight());
  // The new surface takes the current pixel size, cursor and keyboard hold before a context is
  // made for it.
  surface->SetCursorShape(cursorShape);
  if (keyboardHeld) surface->HoldKeyboard(true);
  MakeContext();
  SetAllControlsDirty();
}
