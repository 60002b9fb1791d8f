#pragma once

#include "framework/graphics/CairoTypes.h"
#include "framework/graphics/DrawingSurface.h"
#include "framework/graphics/FontLibrary.h"
#include "framework/graphics/IBitmap.h"
#include "framework/graphics/IBlend.h"
#include "framework/graphics/IColor.h"
#include "framework/graphics/IControl.h"
#include "framework/graphics/IKeyPress.h"
#include "framework/graphics/IRect.h"
#include "framework/graphics/MouseModifiers.h"
#include "framework/graphics/SharedResources.h"
#include "framework/graphics/TextStyle.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class BitmapImage;
class ICornerResizerControl;
class IEditorDelegate;
class IMessageBoxControl;
class IPopupMenu;
class IPopupMenuControl;
class ITextEntryControl;
class ResourceLibrary;

// The editor: a design size (editor units) shown at a draw scale, the control
// list, and the editor's own overlays (popup menus, text entry, message box,
// tooltips). It draws with cairo into a drawing surface of design size times
// draw scale pixels, redrawing only what is dirty, and takes the events of a
// window system at editor coordinates: the window layer, the tests and the
// command-line host call the same entry points. Everything runs on the
// editor's thread.
class IGraphics {
public:
  enum class ResizeMode { Size, Scale };
  using KeyHandlerFunc = std::function<bool(const IKeyPress& key, bool isUp)>;
  using MessageBoxCompletion = std::function<void(int result)>;
  using UrlOpenerFunc = std::function<bool(const std::string& url)>;

  static constexpr int kMessageBoxOK = 1;
  // How long the mouse must rest over a control before its tooltip shows.
  static constexpr double kTooltipDelayMs = 500.0;

  // Headless: draws into an image until a platform gives it another surface.
  IGraphics(IEditorDelegate& delegate, int width, int height, int fps, float scale);
  virtual ~IGraphics();
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  IEditorDelegate& GetDelegate() { return delegate; }

  // --- Size and scale ---------------------------------------------------
  int Width() const { return width; }
  int Height() const { return height; }
  float GetDrawScale() const { return drawScale; }
  // The screen's scale under the draw scale (a window's DPI over 96 on
  // Windows; 1.0 headless and on X11): the window's pixels per editor unit
  // are their product, and bitmaps and text are drawn at that.
  float GetScreenScale() const { return screenScale; }
  float GetTotalScale() const { return drawScale * screenScale; }
  // The window moved to a screen of another scale: the picture is made anew
  // at the new pixel size, and the host is asked for a window of that size
  // when notifyHost is set (an open editor's window changing screens).
  void SetScreenScale(float scale, bool notifyHost);
  int FPS() const { return fps; }
  IRect GetBounds() const { return {0.0f, 0.0f, float(width), float(height)}; }
  // The editor's size in the window's pixels: design size times total scale.
  int PixelWidth() const;
  int PixelHeight() const;
  // Resizes the editor to a design size at a draw scale, kept within the
  // limits; changes nothing when both are what the editor has. A change the
  // editor makes itself asks the host for a window of the new pixel size.
  void Resize(int newWidth, int newHeight, float newScale);
  // The host's window now has this pixel size: the editor takes the largest
  // scale (scale mode) or design size (size mode) that fits, within the
  // limits, without asking the host back.
  void FollowHostSize(int pixelWidth, int pixelHeight);
  // The nearest pixel size the editor can take, asked for a host's proposal:
  // the editor's aspect ratio within the scale limits (scale mode), the size
  // limits at the current scale (size mode).
  void ConstrainPixelSize(int& pixelWidth, int& pixelHeight) const;
  void SetSizeLimits(int minW, int maxW, int minH, int maxH);
  void SetScaleLimits(float minScale, float maxScale);
  float GetMinScale() const { return minScale; }
  float GetMaxScale() const { return maxScale; }
  // How many times the size or scale changed.
  int ResizeCount() const { return resizeCount; }

  // --- The window --------------------------------------------------------
  // Opens the editor's window inside the host's window; an editor without a
  // platform has none and answers false. Closing goes back to headless.
  virtual bool OpenWindow(void* parent) {
    (void)parent;
    return false;
  }
  virtual void CloseWindow() {}
  // The editor's own window (an X11 window id, an HWND), 0 without one.
  virtual uintptr_t WindowHandle() const { return 0; }
  // Shows or hides the editor's window within the host's (it opens shown).
  virtual void ShowWindow(bool shown) { (void)shown; }
  // The window's file descriptor, readable when its events wait; -1 without
  // a window.
  virtual int WindowFileDescriptor() const { return -1; }
  // Handles the window's waiting events; never waits for more.
  virtual void ProcessWindowEvents() {}
  // True while the window draws its frames and ticks the plug-in's idle
  // timer on timers of its own, which the host's message loop dispatches
  // (Windows): the interface layers then drive neither.
  virtual bool DrivesItself() const { return false; }
  // The window's frame timer, run by the host's run loop or idle calls: the
  // waiting events, then OnTimer with the time now.
  bool OnFrameTimer();

  // --- Controls ---------------------------------------------------------
  // Takes ownership. A tag of 0 or more already in use refuses the control
  // (it is deleted and null returned); else it is appended to the list after
  // its init, resize and rescale calls, and told it is attached.
  IControl* AttachControl(IControl* control, int tag = -1, const char* group = "");
  int NControls() const { return static_cast<int>(controls.size()); }
  IControl* GetControl(int index) const;
  // Throws std::out_of_range when no control carries the tag.
  IControl* GetControlWithTag(int tag) const;
  // The position of a control in the list, or -1.
  int GetControlIdx(const IControl* control) const;
  void ForControlWithParam(int paramIdx, const std::function<void(IControl&)>& func);
  void ForControlInGroup(const std::string& group, const std::function<void(IControl&)>& func);
  // Removes every control, the corner resizer and the overlays' owners.
  void RemoveAllControls();
  // The other controls bound to the parameter of caller's value index take
  // that value (as a push from the plug-in side).
  void UpdatePeerControls(IControl* caller, int valIdx);

  // The corner resizer, kept apart from the list (at most one; a second is
  // deleted). Attaching runs its init, resize and rescale calls.
  void AttachCornerResizer(ICornerResizerControl* control, ResizeMode mode,
                           bool layoutOnResize = false);
  ICornerResizerControl* GetCornerResizer() const { return cornerResizer.get(); }
  ResizeMode GetResizeMode() const { return resizeMode; }
  void SetResizeMode(ResizeMode mode) { resizeMode = mode; }
  // Set when a corner drag starts: the editor then resizes (size mode) or
  // rescales (scale mode) as the mouse moves, and clears it when the drag ends.
  bool IsResizeDrag() const { return resizeDrag; }
  void StartResizeDrag();

  // --- Overlays ---------------------------------------------------------
  // Each does nothing when the editor already has that control.
  void AttachTextEntryControl();
  void AttachPopupMenuControl(const TextStyle& style = kLabelTextStyle,
                              const IRect& bounds = IRect());
  ITextEntryControl* GetTextEntryControl() const { return textEntry.get(); }
  IPopupMenuControl* GetPopupMenuControl() const { return popupMenu.get(); }

  // Opens a menu inside the editor next to the anchor; the owner's
  // OnPopupMenuSelection gets the answer. The menu must outlive the popup.
  void CreatePopupMenu(IControl& owner, IPopupMenu& menu, const IRect& anchor, int valIdx = 0);
  // Opens a text entry over bounds in a text style, prefilled; the owner's
  // OnTextEntryCompletion gets the confirmed text.
  void CreateTextEntry(IControl& owner, const TextStyle& style, const IRect& bounds,
                       const std::string& initialText, int valIdx = 0);
  // The framework's prompt (see IControl::PromptUserInput).
  void PromptUserInput(IControl& control, const IRect& bounds, int valIdx);
  // Told by the overlays whenever one opens or closes: an open text entry
  // holds the keyboard (see DrawingSurface::HoldKeyboard), and while a popup
  // menu or message box covers the editor no control is hovered; when the
  // last closes, the control under the pointer is hovered again.
  void OverlayChanged();
  bool KeyboardHeld() const { return keyboardHeld; }
  // The window lost the keyboard to another window while a text entry held
  // it: the user went elsewhere, so the entry closes as after a click outside.
  void OnKeyboardLost();

  // A message box drawn over the controls: caption, text and an OK button.
  // It returns at once; the box takes every event until it is closed, then
  // the completion (if any) gets kMessageBoxOK. Releases the mouse capture.
  void ShowMessageBox(const std::string& text, const std::string& caption, int type,
                      MessageBoxCompletion completion = nullptr);
  bool MessageBoxShowing() const;
  // The box's control (null until a box was first shown).
  IMessageBoxControl* GetMessageBoxControl() const { return messageBox.get(); }
  const std::string& LastMessageText() const { return lastMessageText; }
  const std::string& LastMessageCaption() const { return lastMessageCaption; }

  // Opens an address in the user's browser or file manager (see UrlOpener).
  // Title and texts are accepted for the callers' sake; nothing is shown.
  bool OpenURL(const std::string& url, const char* windowTitle = nullptr,
               const char* confirmMsg = nullptr, const char* errMsg = nullptr);
  // Replaces the system's opener (tests see what would open).
  void SetUrlOpener(UrlOpenerFunc opener) { urlOpener = std::move(opener); }

  // --- Mouse-over, tooltips, keys ---------------------------------------
  void EnableMouseOver(bool enable) { mouseOverEnabled = enable; }
  bool MouseOverEnabled() const { return mouseOverEnabled; }
  void EnableTooltips(bool enable);
  bool TooltipsEnabled() const { return tooltipsEnabled; }
  bool TooltipShowing() const { return !tooltipRect.Empty(); }
  // Where the mouse was last seen, in editor units (for keys and wheel turns
  // that a host forwards without a position).
  float MouseX() const { return mouseX; }
  float MouseY() const { return mouseY; }
  // The index of the control under the mouse, or -1.
  int GetMouseOverIdx() const { return mouseOverIdx; }
  void SetMouseOverIdx(int index) { mouseOverIdx = index; }
  bool PlatformSupportsMultiTouch() const { return false; }
  void EnableMultiTouch(bool enable) { multiTouch = enable; }
  bool MultiTouchEnabled() const { return multiTouch; }
  // Gets every key press and release that no overlay and no control takes.
  void SetKeyHandlerFunc(KeyHandlerFunc handler) { keyHandler = std::move(handler); }

  // --- Events, at editor coordinates -------------------------------------
  void OnMouseDown(float x, float y, const MouseModifiers& mod);
  void OnMouseUp(float x, float y, const MouseModifiers& mod);
  // A move with a button held; dX, dY since the previous one.
  void OnMouseDrag(float x, float y, float dX, float dY, const MouseModifiers& mod);
  // The second press of a double click, instead of its mouse down.
  void OnMouseDblClick(float x, float y, const MouseModifiers& mod);
  // Whole notches: positive away from the user. Each notch is one event.
  void OnMouseWheel(float x, float y, const MouseModifiers& mod, int notches);
  // A move with no button held.
  void OnMouseMove(float x, float y, const MouseModifiers& mod);
  // The mouse left the editor.
  void OnMouseOut();
  // True when something took the key.
  bool OnKeyDown(float x, float y, const IKeyPress& key);
  bool OnKeyUp(float x, float y, const IKeyPress& key);

  // --- Mouse capture and cursor -----------------------------------------
  IControl* GetCapturedControl() const { return captured; }
  // Forgets which control holds the mouse; shows the cursor if a drag hid it
  // and ends the gestures the held control began.
  void ReleaseMouseCapture();
  // A control that holds the mouse changes a parameter: the host hears of the
  // parameter's changes as one gesture, from the first change to the release.
  void BeginParamGesture(int paramIdx);
  bool InParamGesture(int paramIdx) const;
  // Hides the cursor (remembering where it was) or shows it again; when it
  // was hidden with restorePosition it comes back where it was hidden.
  void HideMouseCursor(bool hide = true, bool restorePosition = true);
  bool CursorHidden() const { return cursorHidden; }
  // Where the cursor was last put back after a hide, and how often.
  float CursorRestoredX() const { return restoredX; }
  float CursorRestoredY() const { return restoredY; }
  int CursorRestoreCount() const { return restoreCount; }
  void SetMouseCursor(CursorShape shape);
  CursorShape GetMouseCursor() const { return cursorShape; }

  // --- Resources --------------------------------------------------------
  // Where bitmaps and fonts come from (the compiled-in resources by default);
  // the library must outlive the editor.
  void SetResources(const ResourceLibrary& library);
  // A film strip by file name ("bypass.png", found as "BYPASS@2X.PNG") or by
  // resource name; invalid when missing. Loaded once per editor.
  IBitmap LoadBitmap(const std::string& name, int nFrames = 1, bool framesAreHorizontal = false);
  // A TrueType font from the resource named after the file, under a key.
  bool LoadFont(const std::string& fontKey, const std::string& fileName);

  // --- Drawing, in editor coordinates (from controls' Draw) ---------------
  void FillRect(const IColor& color, const IRect& bounds, const IBlend* blend = nullptr);
  void DrawRect(const IColor& color, const IRect& bounds, const IBlend* blend = nullptr,
                float thickness = 1.0f);
  void FillRoundRect(const IColor& color, const IRect& bounds, float cornerRadius,
                     const IBlend* blend = nullptr);
  void DrawRoundRect(const IColor& color, const IRect& bounds, float cornerRadius,
                     const IBlend* blend = nullptr, float thickness = 1.0f);
  void DrawLine(const IColor& color, float x1, float y1, float x2, float y2,
                const IBlend* blend = nullptr, float thickness = 1.0f);
  void FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                    const IBlend* blend = nullptr);
  // Draws a text in bounds, placed by the style's alignment.
  void DrawText(const TextStyle& style, const char* str, const IRect& bounds,
                const IBlend* blend = nullptr);
  void DrawText(const TextStyle& style, const std::string& str, const IRect& bounds,
                const IBlend* blend = nullptr) {
    DrawText(style, str.c_str(), bounds, blend);
  }
  // The text's rectangle at the origin: its advance width and the font's
  // line height (ascent plus descent) in editor units, the same at any scale.
  IRect MeasureText(const TextStyle& style, const char* str);
  IRect MeasureText(const TextStyle& style, const std::string& str) {
    return MeasureText(style, str.c_str());
  }
  // Draws frame (1..N) of a bitmap at its design size, centred in bounds.
  void DrawBitmap(const IBitmap& bitmap, const IRect& bounds, int frame,
                  const IBlend* blend = nullptr);

  // --- Redrawing --------------------------------------------------------
  // True when a control or an overlay waits to be drawn.
  bool IsDirty() const;
  // Asks for a redraw of a region (for the editor's overlays).
  void MarkRegionDirty(const IRect& region);
  void SetAllControlsDirty();
  // Draws every dirty region now.
  void Draw();
  // The editor's timer, with the time in milliseconds: shows a tooltip once
  // the mouse has rested long enough, and draws what is dirty when a frame
  // interval (1000 / FPS) has passed since the last drawn frame. True when it drew.
  bool OnTimer(double nowMs);
  // Brings the picture up to date and writes it as a PNG file.
  bool WritePNG(const std::string& path);

  DrawingSurface& GetDrawingSurface() { return *surface; }
  // A platform puts its own surface in place (the picture is drawn anew).
  void SetDrawingSurface(std::unique_ptr<DrawingSurface> newSurface);

private:
  IControl* ControlAt(float x, float y) const;
  float ScaleToFit(int pixelWidth, int pixelHeight) const;
  void UpdateMouseOver(float x, float y, const MouseModifiers& mod);
  void SetMouseOverControl(IControl* control, float x, float y, const MouseModifiers& mod);
  void HideTooltip();
  void ShowTooltip();
  void DragResize(float x, float y);
  void EndResizeDrag();
  void EndParamGestures();
  void CloseOverlays();
  void MakeContext();
  void DrawRegion(const IRect& region);
  void DrawTooltip();
  void SetSource(const IColor& color, const IBlend* blend);
  bool SelectFont(const TextStyle& style);

  IEditorDelegate& delegate;
  int width;
  int height;
  int fps;
  float drawScale;
  float screenScale = 1.0f;
  int minWidth = 1, maxWidth = 1 << 15, minHeight = 1, maxHeight = 1 << 15;
  float minScale = 0.1f, maxScale = 10.0f;
  int resizeCount = 0;
  bool followingHost = false; // a resize from the host is not asked back

  std::vector<std::unique_ptr<IControl>> controls;
  std::unique_ptr<ICornerResizerControl> cornerResizer;
  ResizeMode resizeMode = ResizeMode::Scale;
  bool layoutOnResize = false;
  bool resizeDrag = false;
  float resizeStartX = 0.0f, resizeStartY = 0.0f; // pixels
  int resizeStartW = 0, resizeStartH = 0;
  float resizeStartScale = 1.0f;

  std::unique_ptr<ITextEntryControl> textEntry;
  std::unique_ptr<IPopupMenuControl> popupMenu;
  std::unique_ptr<IMessageBoxControl> messageBox;
  std::unique_ptr<IPopupMenu> promptMenu;
  std::string lastMessageText;
  std::string lastMessageCaption;
  UrlOpenerFunc urlOpener;

  bool mouseOverEnabled = false;
  bool keyboardHeld = false;
  bool overlayCovers = false; // a popup menu or message box is open
  bool mouseInside = false;   // the pointer is over the editor
  bool tearingDown = false;   // controls are going: no hover updates
  bool tooltipsEnabled = true;
  bool multiTouch = false;
  int mouseOverIdx = -1;
  IControl* mouseOverControl = nullptr;
  float mouseX = 0.0f, mouseY = 0.0f;
  double nowMs = 0.0;
  double lastMouseMoveMs = 0.0;
  double lastFrameMs = -1.0e9;
  IRect tooltipRect;
  std::string tooltipText;
  bool tooltipDismissed = false; // by a click or key, until the mouse moves
  static constexpr float kTooltipPadX = 5.0f;
  static constexpr float kTooltipPadY = 3.0f;
  static const TextStyle kTooltipStyle;
  KeyHandlerFunc keyHandler;

  IControl* captured = nullptr;
  std::vector<int> gestureParams; // parameters in an open gesture
  bool cursorHidden = false;
  bool restoreOnShow = true;
  float hiddenX = 0.0f, hiddenY = 0.0f;
  float restoredX = 0.0f, restoredY = 0.0f;
  int restoreCount = 0;
  CursorShape cursorShape = CursorShape::Arrow;

  const ResourceLibrary* resources;
  // Keeps the process's shared strips and faces while the editor lives; goes
  // after the fonts and bitmaps that use them.
  SharedResources::Hold sharedResources;
  FontLibrary fonts;
  std::map<std::string, std::shared_ptr<BitmapImage>> bitmaps;

  std::unique_ptr<DrawingSurface> surface;
  cairo_t* cr = nullptr;
  std::vector<IRect> dirtyRegions; // editor units
  std::vector<IRect> frameRegions; // pixels, reused every frame
};
