#pragma once

#include "framework/DoubleClickDetector.h"
#include "framework/HeldButtons.h"
#include "framework/graphics/EditorWindow.h"
#include "framework/graphics/MouseModifiers.h"

#include <windows.h>

#include <string>

class IGraphics;

// The editor's window on Windows: a child of the host's window, made on the
// calling thread (the editor's, the host's UI thread) with a window class of
// the module's own. The host's message loop dispatches everything: the
// window's input becomes the editor's events at editor coordinates, its two
// timers draw the frames and tick the plug-in's idle timer, and the frames
// the editor draws are copied in. The keyboard stays with the host (a click
// takes no focus) except while the editor holds it for a text entry.
class Win32EditorWindow final : public EditorWindow {
public:
  // Creates the window at the editor's pixel size inside parent; IsOpen()
  // tells whether that worked.
  Win32EditorWindow(IGraphics& graphics, HWND parent, HINSTANCE module);
  ~Win32EditorWindow();
  Win32EditorWindow(const Win32EditorWindow&) = delete;
  Win32EditorWindow& operator=(const Win32EditorWindow&) = delete;

  bool IsOpen() const { return window != nullptr; }
  HWND Handle() const { return window; }
  // Shows or hides the window within the host's (it opens shown).
  void SetShown(bool shown);

  // --- EditorWindow, from the drawing surface ---
  void SetPixelSize(int width, int height) override;
  void Present(cairo_surface_t* picture, const IRect* pixelRegions, int count) override;
  void WarpPointer(float pixelX, float pixelY) override;
  void HoldKeyboard(bool hold) override;
  bool HoldsKeyboard() const { return keyboardHeld; }

  // The screen scale of a window: its DPI over 96 (GetDpiForWindow, where
  // Windows has it), else the system's, else 1.0.
  static float ScreenScaleOf(HWND window);
  // The screen scale of the system's DPI, or 1.0 where Windows cannot tell.
  static float SystemScreenScale();
  // The window class name of a module's editor windows, and how many of them
  // exist in this module (the class is registered while there are any).
  static std::wstring ClassName(HINSTANCE module);
  static int OpenWindows();

  // The messages' timer ids.
  static constexpr UINT_PTR kFrameTimer = 1;
  static constexpr UINT_PTR kIdleTimer = 2;

private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnButton(bool press, int button, LPARAM lParam, WPARAM keys);
  void OnMouseMove(LPARAM lParam, WPARAM keys);
  void OnWheel(int delta, bool horizontal, LPARAM lParam, WPARAM keys);
  void OnCaptureLost();
  bool OnKey(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();
  void ApplyCursor() override;
  MouseModifiers Modifiers(WPARAM keys) const;
  float EditorUnits(int pixels) const;

  IGraphics& graphics;
  HINSTANCE module = nullptr;
  HWND window = nullptr;
  HWND parent = nullptr;
  bool registered = false; // this window counts towards its class's registration

  bool tracking = false; // TrackMouseEvent waits for the pointer to leave

  DoubleClickDetector doubleClick;
  int wheelRest = 0;           // a wheel's turn short of a notch (WHEEL_DELTA)
  int horizontalWheelRest = 0; // the same for a tilting wheel
  bool keyboardHeld = false;
  HWND focusBeforeHold = nullptr;
  HeldButtons buttons;
  float mouseX = 0.0f; // editor units
  float mouseY = 0.0f;
};
