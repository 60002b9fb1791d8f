#pragma once

#include "framework/HostKeys.h"
#include "framework/x11/X11Keys.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The key event for an X keysym and modifier state; an empty name for keys
// that neither type a character nor are editing keys (modifiers alone).
HostKeyEvent HostKeyFromKeysym(uint32_t keysym, uint16_t state, bool down);

// What tells a program's windows apart on a desktop: WM_CLASS (the instance
// and class names; a menu entry's StartupWMClass is the class) and
// _NET_WM_ICON (one or more pictures, each its width, its height and its
// pixels as non-premultiplied ARGB, row by row).
struct WindowIdentity {
  std::string instance;
  std::string className;
  std::vector<uint32_t> icon;
};

// A top-level X11 window that a plug-in's editor is embedded in, on a display
// connection of its own (the editor opens another): the command-line host's
// window and the standalone application's. It takes the keyboard focus when
// it is mapped, as a window manager gives it to a new window, and reports the
// keys typed while it has it, clicks, exposures, the user closing it (or its
// destruction) and a window manager resizing it. Its size hints keep it at
// the size it was given (an editor sizes itself), and a program may give it
// its class and icon, by which a desktop matches it to its menu entry.
class X11TopLevelWindow {
public:
  // Connects to DISPLAY and maps a window of that size; throws
  // std::runtime_error when there is no display.
  X11TopLevelWindow(const std::string& title, int width, int height);
  ~X11TopLevelWindow();
  X11TopLevelWindow(const X11TopLevelWindow&) = delete;
  X11TopLevelWindow& operator=(const X11TopLevelWindow&) = delete;

  uint32_t WindowId() const { return window; }
  int FileDescriptor() const;
  int Width() const { return width; }
  int Height() const { return height; }

  // A new size, which the size hints then keep.
  void Resize(int newWidth, int newHeight);
  // The program's class and icon on the window.
  void SetIdentity(const WindowIdentity& identity);
  xcb_connection_t* Connection() const { return connection; }
  const xcb_screen_t* Screen() const { return screen; }
  // The title as UTF-8 (_NET_WM_NAME) and as the older WM_NAME.
  void SetTitle(const std::string& title);
  // Handles the waiting events; never waits for more.
  void ProcessEvents();
  bool CloseRequested() const { return closeRequested; }
  // Called when something else (a window manager) gave the window a new size.
  void SetResizedCallback(std::function<void(int, int)> callback) {
    onResized = std::move(callback);
  }
  // Called for a press of the first mouse button, at window coordinates.
  void SetClickCallback(std::function<void(int, int)> callback) { onClick = std::move(callback); }
  // Called when a part of the window must be drawn again.
  void SetExposedCallback(std::function<void()> callback) { onExposed = std::move(callback); }
  // Called for every key press and release the window receives.
  void SetKeyCallback(std::function<void(const HostKeyEvent&)> callback) {
    onKey = std::move(callback);
  }
  // Gives the window the keyboard focus (it must be mapped).
  void TakeFocus();

private:
  void SetSizeHints();

  xcb_connection_t* connection = nullptr;
  const xcb_screen_t* screen = nullptr;
  xcb_window_t window = 0;
  xcb_atom_t protocolsAtom = XCB_ATOM_NONE;
  xcb_atom_t deleteAtom = XCB_ATOM_NONE;
  xcb_atom_t netNameAtom = XCB_ATOM_NONE;
  xcb_atom_t utf8Atom = XCB_ATOM_NONE;
  bool destroyed = false;
  int width = 0;
  int height = 0;
  // Sizes asked for by Resize whose configure notifications have not come
  // back yet: those are no one else's resize, however late they come.
  std::deque<std::pair<int, int>> requestedSizes;
  bool closeRequested = false;
  std::function<void(int, int)> onResized;
  std::function<void(const HostKeyEvent&)> onKey;
  std::function<void(int, int)> onClick;
  std::function<void()> onExposed;
  X11KeyboardMap keyboard;
};
