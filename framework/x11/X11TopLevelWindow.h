#pragma once

#include "framework/HostKeys.h"
#include "framework/x11/X11Keys.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <string>

// The key event for an X keysym and modifier state; an empty name for keys
// that neither type a character nor are editing keys (modifiers alone).
HostKeyEvent HostKeyFromKeysym(uint32_t keysym, uint16_t state, bool down);

// A top-level X11 window that a plug-in's editor is embedded in, on a display
// connection of its own (the editor opens another): the command-line host's
// window and the standalone application's. It takes the keyboard focus when
// it is mapped, as a window manager gives it to a new window, and reports the
// keys typed while it has it, the user closing it (or its destruction) and a
// window manager resizing it.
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

  void Resize(int newWidth, int newHeight);
  // The title as UTF-8 (_NET_WM_NAME) and as the older WM_NAME.
  void SetTitle(const std::string& title);
  // Handles the waiting events; never waits for more.
  void ProcessEvents();
  bool CloseRequested() const { return closeRequested; }
  // Called when something else (a window manager) gave the window a new size.
  void SetResizedCallback(std::function<void(int, int)> callback) {
    onResized = std::move(callback);
  }
  // Called for every key press and release the window receives.
  void SetKeyCallback(std::function<void(const HostKeyEvent&)> callback) {
    onKey = std::move(callback);
  }
  // Gives the window the keyboard focus (it must be mapped).
  void TakeFocus();

private:
  xcb_connection_t* connection = nullptr;
  xcb_window_t window = 0;
  xcb_atom_t protocolsAtom = XCB_ATOM_NONE;
  xcb_atom_t deleteAtom = XCB_ATOM_NONE;
  xcb_atom_t netNameAtom = XCB_ATOM_NONE;
  xcb_atom_t utf8Atom = XCB_ATOM_NONE;
  bool destroyed = false;
  int width = 0;
  int height = 0;
  bool closeRequested = false;
  std::function<void(int, int)> onResized;
  std::function<void(const HostKeyEvent&)> onKey;
  X11KeyboardMap keyboard;
};
