/*
 * Creates a top-level window whose inside has the requested size, registering the window class
 * once and making the process per-monitor DPI aware first. The HWND's user data points back at the
 * object, so the static WindowProc forwards messages to OnMessage; messages arriving before that
 * is set, or after the destructor clears it, go to DefWindowProcW. A close request only sets a
 * flag for the session to act on, a user's resize updates the size and calls the resize callback,
 * and key messages are turned into HostKeyEvents for the key callback.
 */
#include "tools/host/win32/Win32HostWindow.h"

#include "framework/win32/WideText.h"
#include "framework/win32/Win32Keys.h"

#include <stdexcept>

namespace {

constexpr wchar_t kClassName[] = L"VantoHostWindow";
// WS_CLIPCHILDREN keeps this window from painting over the embedded editor's child window.
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

// Per-monitor DPI awareness (Windows 10 1703 and later), as DAWs declare it:
// the editor's window then sees its screen's real DPI.
void BecomeDpiAware() {
  using SetContextFunction = BOOL(WINAPI*)(HANDLE);
  // The function is looked up at run time, so on systems without it nothing happens and the
  // process keeps the default awareness.
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  const auto setContext = reinterpret_cast<SetContextFunction>(
      reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
  if (setContext != nullptr) setContext(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-4)));
}

// The static's initialiser runs only on the first call, so the class is registered once with the
// first procedure given; a failed registration shows up as CreateWindowExW failing.
void RegisterOnce(WNDPROC procedure) {
  static const bool registered = [procedure] {
    BecomeDpiAware();
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // COLOR_WINDOW + 1 is the Win32 convention for using a system colour as the class brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kClassName;
    return RegisterClassExW(&windowClass) != 0;
  }();
  (void)registered;
}

} // namespace

Win32HostWindow::Win32HostWindow(const std::string& title, int w, int h) : width(w), height(h) {
  RegisterOnce(&Win32HostWindow::WindowProc);
  // The window is created at its outer size, borders and caption included, so the inside comes out
  // at width by height.
  const SIZE outer = OuterSize(width, height);
  const HWND made = CreateWindowExW(0, kClassName, Utf8ToWide(title).c_str(), kStyle, CW_USEDEFAULT,
                                    CW_USEDEFAULT, outer.cx, outer.cy, nullptr, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
  if (made == nullptr) throw std::runtime_error("no window (is there a display?)");
  window = made;
  // Until this is set, messages sent during CreateWindowExW reach DefWindowProcW only.
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  // Focus is taken so the keys typed reach this window and its key callback.
  TakeFocus();
}

Win32HostWindow::~Win32HostWindow() {
  if (window == nullptr) return;
  // The user data is cleared first, so the messages DestroyWindow sends no longer reach this
  // object while it is being destroyed.
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  DestroyWindow(window);
}

// Grows the inside rectangle by this style's borders and caption; without a menu, the result is
// the size CreateWindowExW and SetWindowPos expect.
SIZE Win32HostWindow::OuterSize(int insideWidth, int insideHeight) const {
  RECT r{0, 0, insideWidth, insideHeight};
  AdjustWindowRectEx(&r, kStyle, FALSE, 0);
  return {r.right - r.left, r.bottom - r.top};
}

void Win32HostWindow::TakeFocus() {
  SetForegroundWindow(window);
  SetActiveWindow(window);
  SetFocus(window);
}

// Non-positive sizes and a window already destroyed are ignored.
void Win32HostWindow::Resize(int newWidth, int newHeight) {
  if (newWidth <= 0 || newHeight <= 0 || window == nullptr) return;
  // Set first: the size message this sends is then no user's resize.
  width = newWidth;
  height = newHeight;
  const SIZE outer = OuterSize(width, height);
  SetWindowPos(window, nullptr, 0, 0, outer.cx, outer.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK Win32HostWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  // Null before the constructor stores the pointer and after the destructor clears it.
  auto* self = reinterpret_cast<Win32HostWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  return self->OnMessage(hwnd, message, wParam, lParam);
}

LRESULT Win32HostWindow::OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_CLOSE:
    // The session ends; it destroys the window.
    closeRequested = true;
    return 0;
  case WM_DESTROY:
    // When the window is destroyed by other means, the handle is cleared so Resize and the
    // destructor leave it alone.
    closeRequested = true;
    window = nullptr;
    break;
  case WM_SIZE: {
    // The low and high words carry the new inside size. A minimise reports zero by zero and is
    // skipped, so the stored size stays; a later restore to the same size then reports no change.
    const int w = LOWORD(lParam);
    const int h = HIWORD(lParam);
    if (wParam != SIZE_MINIMIZED && (w != width || h != height)) {
      width = w;
      height = h;
      if (onResized) onResized(width, height);
    }
    return 0;
  }
  case WM_KEYDOWN:
  case WM_KEYUP:
  case WM_SYSKEYDOWN:
  case WM_SYSKEYUP: {
    const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    const HostKeyEvent key =
        HostKeyFromKeyMessage(static_cast<unsigned>(wParam), static_cast<uint32_t>(lParam), down);
    // Keys that map to no name are not reported.
    if (onKey && !key.name.empty()) onKey(key);
    // Ordinary key messages end here; system key messages go on to DefWindowProcW.
    if (message == WM_KEYDOWN || message == WM_KEYUP) return 0;
    break; // Alt and F10 keep their system meaning
  }
  default:
    break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}
