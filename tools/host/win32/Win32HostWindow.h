#pragma once

#include "framework/HostKeys.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

// A top-level window that a plug-in's editor is embedded in, as a Windows DAW
// makes it: the command-line host's window on Windows. Its messages are
// dispatched by the thread's message loop (the host's run loop); it takes the
// keyboard focus when it opens and reports the keys it receives, the user
// closing it and the user resizing it. The process is made aware of each
// screen's DPI, as DAWs are, before the first window opens.
class Win32HostWindow {
public:
  // A window whose inside has this size; throws std::runtime_error when
  // Windows makes none (no display under Wine).
  Win32HostWindow(const std::string& title, int width, int height);
  ~Win32HostWindow();
  Win32HostWindow(const Win32HostWindow&) = delete;
  Win32HostWindow& operator=(const Win32HostWindow&) = delete;

  // The window's HWND, as hosts give it to plug-ins.
  uintptr_t WindowId() const { return reinterpret_cast<uintptr_t>(window); }
  HWND Handle() const { return window; }
  // No descriptor: the loop dispatches the window's messages.
  int FileDescriptor() const { return -1; }
  void ProcessEvents() {}
  // The inside's size.
  int Width() const { return width; }
  int Height() const { return height; }

  void Resize(int newWidth, int newHeight);
  bool CloseRequested() const { return closeRequested; }
  // Called when the user gave the window a new size.
  void SetResizedCallback(std::function<void(int, int)> callback) {
    onResized = std::move(callback);
  }
  // Called for every key press and release the window receives.
  void SetKeyCallback(std::function<void(const HostKeyEvent&)> callback) {
    onKey = std::move(callback);
  }
  // Makes the window the active one with the keyboard focus.
  void TakeFocus();

private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  SIZE OuterSize(int insideWidth, int insideHeight) const;

  HWND window = nullptr;
  int width = 0;
  int height = 0;
  bool closeRequested = false;
  std::function<void(int, int)> onResized;
  std::function<void(const HostKeyEvent&)> onKey;
};
