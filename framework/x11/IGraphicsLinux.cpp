/*
 * Linux graphics that switch between drawing into an image and drawing into an X11 child window.
 * OpenWindow creates an X11EditorWindow and points drawing at it with a WindowDrawingSurface.
 * CloseWindow puts an ImageDrawingSurface back before the window is destroyed, and the window
 * accessors answer -1 or 0 while there is none. A caller can wait on the window's file descriptor
 * with WaitForWindowEvents, then call ProcessWindowEvents.
 */
#include "framework/x11/IGraphicsLinux.h"

#include "framework/graphics/ImageDrawingSurface.h"
#include "framework/graphics/PlatformGraphics.h"
#include "framework/graphics/WindowDrawingSurface.h"
#include "framework/x11/X11EditorWindow.h"

#include <cstdint>
#include <poll.h>

IGraphicsLinux::IGraphicsLinux(IEditorDelegate& delegate, int width, int height, int fps,
                               float scale)
    : IGraphics(delegate, width, height, fps, scale) {}

IGraphicsLinux::~IGraphicsLinux() {
  CloseWindow();
}

bool IGraphicsLinux::OpenWindow(void* parent) {
  // An open window is closed first, so its surface is swapped out before that window goes.
  CloseWindow();
  // Hosts pass the window id itself as the pointer's value.
  const auto parentId = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(parent));
  auto opened = std::make_unique<X11EditorWindow>(*this, parentId);
  // On failure opened is destroyed here and the drawing surface is left as it was.
  if (!opened->IsOpen()) return false;
  window = std::move(opened);
  // The window was created at these same pixel sizes, read from the graphics.
  SetDrawingSurface(std::make_unique<WindowDrawingSurface>(*window, PixelWidth(), PixelHeight()));
  return true;
}

void IGraphicsLinux::CloseWindow() {
  if (!window) return;
  // Headless again before the window goes, so that nothing draws into it.
  SetDrawingSurface(std::make_unique<ImageDrawingSurface>(PixelWidth(), PixelHeight()));
  window.reset();
}

int IGraphicsLinux::WindowFileDescriptor() const {
  return window ? window->FileDescriptor() : -1;
}

void IGraphicsLinux::ProcessWindowEvents() {
  if (window) window->ProcessEvents();
}

uint32_t IGraphicsLinux::WindowId() const {
  return window ? window->WindowId() : 0;
}

void IGraphicsLinux::ShowWindow(bool shown) {
  if (window) window->SetShown(shown);
}

IGraphics* MakePlatformGraphics(IEditorDelegate& delegate, int width, int height, int fps,
                                float scale) {
  return new IGraphicsLinux(delegate, width, height, fps, scale);
}

bool PlatformHasEditorWindow() {
  return true;
}

void WaitForWindowEvents(int windowDescriptor, int timeoutMs) {
  // With no window (descriptor -1) poll watches nothing and so only sleeps for timeoutMs.
  pollfd watch{windowDescriptor, POLLIN, 0};
  ::poll(&watch, windowDescriptor >= 0 ? 1 : 0, timeoutMs);
}
