#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <string>

// The host's top-level X11 window that a plug-in's editor is embedded in, on
// a display connection of the host's own (the plug-in opens another). It
// reports when the user closes it or a window manager resizes it.
class X11HostWindow {
public:
  // Connects to DISPLAY and maps a window of that size; throws HostError
  // when there is no display.
  X11HostWindow(const std::string& title, int width, int height);
  ~X11HostWindow();
  X11HostWindow(const X11HostWindow&) = delete;
  X11HostWindow& operator=(const X11HostWindow&) = delete;

  uint32_t WindowId() const { return window; }
  int FileDescriptor() const;
  int Width() const { return width; }
  int Height() const { return height; }

  void Resize(int newWidth, int newHeight);
  // Handles the waiting events; never waits for more.
  void ProcessEvents();
  bool CloseRequested() const { return closeRequested; }
  // Called when something else (a window manager) gave the window a new size.
  void SetResizedCallback(std::function<void(int, int)> callback) {
    onResized = std::move(callback);
  }

private:
  xcb_connection_t* connection = nullptr;
  xcb_window_t window = 0;
  xcb_atom_t protocolsAtom = XCB_ATOM_NONE;
  xcb_atom_t deleteAtom = XCB_ATOM_NONE;
  int width = 0;
  int height = 0;
  bool closeRequested = false;
  std::function<void(int, int)> onResized;
};
