#include "framework/win32/IGraphicsWin.h"

#include "framework/graphics/ImageDrawingSurface.h"
#include "framework/graphics/PlatformGraphics.h"
#include "framework/graphics/WindowDrawingSurface.h"
#include "framework/vst3/ModuleHandle.h"
#include "framework/win32/Win32EditorWindow.h"

#include <windows.h>

IGraphicsWin::IGraphicsWin(IEditorDelegate& delegate, int width, int height, int fps, float scale)
    : IGraphics(delegate, width, height, fps, scale) {}

IGraphicsWin::~IGraphicsWin() {
  CloseWindow();
}

bool IGraphicsWin::OpenWindow(void* parent) {
  CloseWindow();
  const auto host = static_cast<HWND>(parent);
  if (host == nullptr || !IsWindow(host)) return false;
  // Headless the screen scale is 1.0; in a window it is the window's.
  SetScreenScale(Win32EditorWindow::ScreenScaleOf(host), false);
  auto opened = std::make_unique<Win32EditorWindow>(*this, host, static_cast<HINSTANCE>(module));
  if (!opened->IsOpen()) return false;
  window = std::move(opened);
  SetDrawingSurface(std::make_unique<WindowDrawingSurface>(*window, PixelWidth(), PixelHeight()));
  return true;
}

void IGraphicsWin::CloseWindow() {
  if (!window) return;
  // Headless again before the window goes, so that nothing draws into it.
  SetDrawingSurface(std::make_unique<ImageDrawingSurface>(PixelWidth(), PixelHeight()));
  window.reset();
}

uintptr_t IGraphicsWin::WindowHandle() const {
  return window ? reinterpret_cast<uintptr_t>(window->Handle()) : 0;
}

void IGraphicsWin::ShowWindow(bool shown) {
  if (window) window->SetShown(shown);
}

bool IGraphicsWin::WindowHoldsKeyboard() const {
  return window && window->HoldsKeyboard();
}

IGraphics* MakePlatformGraphics(IEditorDelegate& delegate, int width, int height, int fps,
                                float scale) {
  auto* graphics = new IGraphicsWin(delegate, width, height, fps, scale);
  // The deliverable's own module: its window class is its own.
  graphics->SetWinModuleHandle(FindOwnModuleHandle());
  return graphics;
}

bool PlatformHasEditorWindow() {
  return true;
}

void WaitForWindowEvents(int, int timeoutMs) {
  // The editor's window has no descriptor: its messages wait in the thread's
  // queue, which the host's loop dispatches.
  MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(timeoutMs > 0 ? timeoutMs : 0),
                            QS_ALLINPUT);
}
