#pragma once

#include "framework/DoubleClickDetector.h"
#include "framework/HeldButtons.h"
#include "framework/graphics/CairoTypes.h"
#include "framework/graphics/DrawingSurface.h"
#include "framework/graphics/EditorWindow.h"
#include "framework/graphics/IRect.h"
#include "framework/graphics/MouseModifiers.h"
#include "framework/x11/X11Keys.h"

#include <xcb/xcb.h>

#include <cstdint>

class IGraphics;

// The editor's window on X11: a child of the host's window, on a display
// connection of its own (so that it never shares a connection with the host's
// toolkit), announced as an XEmbed client and mapped by itself. It turns the
// window's events into the editor's events at editor coordinates, shows the
// frames the editor draws, and carries out the editor's cursor requests.
// The keyboard stays with the host (clicks do not take the focus, and key
// events pass through to the host's windows) except while the editor holds it
// for a text entry. Every call comes from the editor's thread; none waits on
// the server except the few round trips of opening and of the keyboard hold.
class X11EditorWindow final : public EditorWindow {
public:
  // Connects to the display of DISPLAY and creates the window at the
  // editor's pixel size; IsOpen() tells whether that worked.
  X11EditorWindow(IGraphics& graphics, uint32_t parentWindow);
  ~X11EditorWindow();
  X11EditorWindow(const X11EditorWindow&) = delete;
  X11EditorWindow& operator=(const X11EditorWindow&) = delete;

  bool IsOpen() const;
  uint32_t WindowId() const { return window; }
  // The connection's file descriptor, readable when events wait; -1 when closed.
  int FileDescriptor() const;

  // Handles every event that waits; returns without waiting for more.
  void ProcessEvents();
  // Maps or unmaps the window within the host's (it opens mapped).
  void SetShown(bool shown);

  // --- EditorWindow, from the drawing surface ---
  void SetPixelSize(int width, int height) override;
  void Present(cairo_surface_t* picture, const IRect* pixelRegions, int count) override;
  void WarpPointer(float pixelX, float pixelY) override;
  // The input focus and the window's key events.
  void HoldKeyboard(bool hold) override;
  bool HoldsKeyboard() const { return keyboardHeld; }

  // The wheel notches of one button press: buttons 4 and 7 turn up (away
  // from the user, and right), 5 and 6 down (and left); others none.
  static int WheelNotches(int button);

private:
  bool Open(uint32_t parentWindow);
  void Close();
  void CreateCursors();
  void HandleEvent(const xcb_generic_event_t* event);
  void OnButton(bool press, int button, uint32_t time, int x, int y, uint16_t state);
  void OnMotion(int x, int y, uint16_t state);
  void OnKey(bool press, uint8_t keycode, uint16_t state);
  void OnFocusOut(uint8_t mode, uint8_t detail);
  void SelectEvents(bool withKeys);
  uint32_t InputFocus();
  MouseModifiers Modifiers(uint16_t state) const;
  float EditorUnits(int pixels) const;
  void ApplyCursor() override;
  void Flush();

  IGraphics& graphics;
  xcb_connection_t* connection = nullptr;
  xcb_visualtype_t* visual = nullptr;
  uint32_t window = 0;
  uint32_t parent = 0;
  bool windowGone = false; // the server destroyed it with the host's window
  int pixelWidth = 0;
  int pixelHeight = 0;
  cairo_surface_t* windowSurface = nullptr;

  uint32_t invisibleCursor = 0;
  uint32_t resizeCursor = 0;

  X11KeyboardMap keyboard;
  uint8_t minKeycode = 0;
  uint8_t maxKeycode = 0;
  DoubleClickDetector doubleClick;
  uint32_t lastEventTime = 0; // server time of the last pointer or key event
  bool keyboardHeld = false;
  uint32_t focusBeforeHold = 0; // the window, or PointerRoot (1) or None (0)
  HeldButtons buttons;
  float mouseX = 0.0f; // editor units
  float mouseY = 0.0f;
};
