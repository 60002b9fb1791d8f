#pragma once

#include "framework/graphics/IGraphics.h"

#include <cstdint>
#include <memory>

class X11EditorWindow;

// The editor's graphics on Linux, the platform class the plug-in creates for
// its editor. Headless it draws into an image (the tests and the command-line
// host use that); opened in a host's X11 window it draws into a child window
// of its own and takes that window's input.
class IGraphicsLinux : public IGraphics {
public:
  IGraphicsLinux(IEditorDelegate& delegate, int width, int height, int fps, float scale);
  ~IGraphicsLinux() override;

  // parent: the host's X11 window id.
  bool OpenWindow(void* parent) override;
  void CloseWindow() override;
  int WindowFileDescriptor() const override;
  void ProcessWindowEvents() override;
  // The editor's own window id, or 0.
  uint32_t WindowId() const;
  uintptr_t WindowHandle() const override { return WindowId(); }
  // Maps or unmaps the editor's window within the host's.
  void ShowWindow(bool shown) override;

private:
  std::unique_ptr<X11EditorWindow> window;
};
