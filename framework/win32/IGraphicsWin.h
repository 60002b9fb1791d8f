#pragma once

#include "framework/graphics/IGraphics.h"

#include <memory>

class Win32EditorWindow;

// The editor's graphics on Windows, the platform class the plug-in creates
// for its editor. Headless it draws into an image, as on Linux; opened in a
// host's window it draws into a child window of its own, made with a window
// class of the module it is given, and takes that window's input. Its screen
// scale follows the DPI of the host's window.
class IGraphicsWin : public IGraphics {
public:
  IGraphicsWin(IEditorDelegate& delegate, int width, int height, int fps, float scale);
  ~IGraphicsWin() override;

  // The module (the deliverable's DLL) that the editor's window class is
  // registered for; the program's own when none is given.
  void SetWinModuleHandle(void* instance) { module = instance; }
  void* GetWinModuleHandle() const { return module; }

  // parent: the host's HWND.
  bool OpenWindow(void* parent) override;
  void CloseWindow() override;
  bool DrivesItself() const override { return window != nullptr; }
  uintptr_t WindowHandle() const override;
  void ShowWindow(bool shown) override;
  // Whether the window holds the keyboard for a text entry.
  bool WindowHoldsKeyboard() const;

private:
  std::unique_ptr<Win32EditorWindow> window;
  void* module = nullptr;
};
