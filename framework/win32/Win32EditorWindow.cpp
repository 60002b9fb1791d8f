#include "framework/win32/Win32EditorWindow.h"

#include "framework/HostKeys.h"
#include "framework/IEditorDelegate.h"
#include "framework/IdleTimer.h"
#include "framework/graphics/IGraphics.h"
#include "framework/win32/Win32Keys.h"

#include <cairo-win32.h>
#include <cairo.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <mutex>

namespace {

// Sent to itself after opening at a screen scale the host did not size the
// window for: the host is asked for the window's size once it has attached it.
constexpr UINT kAskHostForSize = WM_APP + 1;
// A child window's DPI changed with its parent's (Windows 10 1703 and later).
constexpr UINT kDpiChangedAfterParent = 0x02E3;
constexpr float kBaseDpi = 96.0f;

// The module's window class, registered while any of its editor windows exists.
std::mutex classLock;
int windowsOfClass = 0;

bool AcquireClass(HINSTANCE module, WNDPROC procedure) {
  std::lock_guard<std::mutex> hold(classLock);
  if (windowsOfClass == 0) {
    const std::wstring name = Win32EditorWindow::ClassName(module);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // No CS_DBLCLKS: double clicks are told apart as on X11. No background
    // brush and no class cursor: the editor paints every pixel and sets the
    // cursor itself.
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = module;
    windowClass.lpszClassName = name.c_str();
    if (RegisterClassExW(&windowClass) == 0) return false;
  }
  ++windowsOfClass;
  return true;
}

void ReleaseClass(HINSTANCE module) {
  std::lock_guard<std::mutex> hold(classLock);
  if (--windowsOfClass == 0) UnregisterClassW(Win32EditorWindow::ClassName(module).c_str(), module);
}

// Copies pixel rectangles of the editor's picture into a device context.
void CopyRegions(HDC dc, cairo_surface_t* picture, const IRect* regions, int count) {
  cairo_surface_t* target = cairo_win32_surface_create(dc);
  cairo_t* cr = cairo_create(target);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, picture, 0, 0);
  for (int i = 0; i < count; ++i)
    cairo_rectangle(cr, regions[i].L, regions[i].T, regions[i].W(), regions[i].H());
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(target);
  cairo_surface_destroy(target);
}

template <typename Function> Function User32Function(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 != nullptr
             ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
             : nullptr;
}

} // namespace

std::wstring Win32EditorWindow::ClassName(HINSTANCE module) {
  wchar_t name[64];
  std::swprintf(name, sizeof name / sizeof name[0], L"VantoEditorWindow%p",
                static_cast<void*>(module));
  return name;
}

int Win32EditorWindow::OpenWindows() {
  std::lock_guard<std::mutex> hold(classLock);
  return windowsOfClass;
}

float Win32EditorWindow::SystemScreenScale() {
  using GetDpiForSystemFunction = UINT(WINAPI*)();
  static const auto getDpiForSystem = User32Function<GetDpiForSystemFunction>("GetDpiForSystem");
  UINT dpi = getDpiForSystem != nullptr ? getDpiForSystem() : 0;
  if (dpi == 0) {
    HDC screen = GetDC(nullptr);
    dpi = static_cast<UINT>(std::max(GetDeviceCaps(screen, LOGPIXELSX), 0));
    ReleaseDC(nullptr, screen);
  }
  return dpi > 0 ? static_cast<float>(dpi) / kBaseDpi : 1.0f;
}

float Win32EditorWindow::ScreenScaleOf(HWND window) {
  // Windows 10 1607 and later; the deliverables load on older Windows too.
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
  const UINT dpi = getDpiForWindow != nullptr && window != nullptr ? getDpiForWindow(window) : 0;
  return dpi > 0 ? static_cast<float>(dpi) / kBaseDpi : SystemScreenScale();
}

Win32EditorWindow::Win32EditorWindow(IGraphics& g, HWND parentWindow, HINSTANCE instance)
    : graphics(g), module(instance != nullptr ? instance : GetModuleHandleW(nullptr)),
      doubleClick(GetDoubleClickTime()) {
  if (parentWindow == nullptr || !IsWindow(parentWindow)) return;
  if (!AcquireClass(module, &Win32EditorWindow::WindowProc)) return;
  registered = true;
  const HWND made = CreateWindowExW(
      0, ClassName(module).c_str(), L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
      0, 0, graphics.PixelWidth(), graphics.PixelHeight(), parentWindow, nullptr, module, this);
  if (made == nullptr) return;
  window = made;
  parent = parentWindow;
  SetTimer(window, kFrameTimer, static_cast<UINT>(std::max(1, 1000 / std::max(graphics.FPS(), 1))),
           nullptr);
  SetTimer(window, kIdleTimer, IdleTimer::kPeriodMs, nullptr);
  // A host sizes its window from the editor's size before it opens, which
  // knows no screen; on a screen of another scale the host is asked again.
  if (graphics.GetScreenScale() != 1.0f) PostMessageW(window, kAskHostForSize, 0, 0);
}

Win32EditorWindow::~Win32EditorWindow() {
  if (window != nullptr) {
    // The focus goes back before the window does; then no message of the
    // window's destruction (lost capture, lost focus) reaches the editor.
    HoldKeyboard(false);
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
    window = nullptr;
  }
  if (registered) ReleaseClass(module);
}

LRESULT CALLBACK Win32EditorWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  auto* self = reinterpret_cast<Win32EditorWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr || self->window != hwnd) return DefWindowProcW(hwnd, message, wParam, lParam);
  return self->OnMessage(message, wParam, lParam);
}

LRESULT Win32EditorWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND hwnd = window;
  switch (message) {
  case WM_TIMER:
    if (wParam == kFrameTimer)
      graphics.OnFrameTimer();
    else if (wParam == kIdleTimer)
      graphics.GetDelegate().TickIdleTimer();
    return 0;
  case WM_PAINT:
    Paint();
    return 0;
  case WM_ERASEBKGND:
    return 1; // the editor paints every pixel
  case WM_LBUTTONDOWN:
  case WM_LBUTTONUP:
    OnButton(message == WM_LBUTTONDOWN, 1, lParam, wParam);
    return 0;
  case WM_RBUTTONDOWN:
  case WM_RBUTTONUP:
    OnButton(message == WM_RBUTTONDOWN, 3, lParam, wParam);
    return 0;
  case WM_MOUSEMOVE:
    OnMouseMove(lParam, wParam);
    return 0;
  case WM_MOUSELEAVE:
    tracking = false;
    // Leaving during a drag (the window holds the mouse) is not leaving the editor.
    if (!buttons.Any()) graphics.OnMouseOut();
    return 0;
  case WM_MOUSEWHEEL:
  case WM_MOUSEHWHEEL:
    OnWheel(GET_WHEEL_DELTA_WPARAM(wParam), message == WM_MOUSEHWHEEL, lParam,
            GET_KEYSTATE_WPARAM(wParam));
    return 0;
  case WM_CAPTURECHANGED:
    if (reinterpret_cast<HWND>(lParam) != window) OnCaptureLost();
    return 0;
  case WM_SETCURSOR:
    if (LOWORD(lParam) != HTCLIENT) break;
    ApplyCursor();
    return TRUE;
  case WM_KEYDOWN:
  case WM_KEYUP:
  case WM_SYSKEYDOWN:
  case WM_SYSKEYUP:
  case WM_CHAR:
  case WM_SYSCHAR:
    if (OnKey(message, wParam, lParam)) return 0;
    break;
  case WM_GETDLGCODE:
    // A dialog-based host leaves Tab, Enter and Escape to an open text entry.
    if (keyboardHeld) return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    break;
  case WM_KILLFOCUS:
    if (keyboardHeld) {
      // Another window has the keys now: the entry closes rather than stay
      // open without them. The focus is not taken back.
      keyboardHeld = false;
      focusBeforeHold = nullptr;
      graphics.OnKeyboardLost();
    }
    return 0;
  case kDpiChangedAfterParent:
    graphics.SetScreenScale(ScreenScaleOf(window), true);
    return 0;
  case kAskHostForSize:
    graphics.GetDelegate().EditorResizeFromUI(graphics.PixelWidth(), graphics.PixelHeight());
    return 0;
  case WM_NCDESTROY:
    // The host destroyed its window with the editor's still in it.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    window = nullptr;
    keyboardHeld = false;
    break;
  default:
    break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

float Win32EditorWindow::EditorUnits(int pixels) const {
  return static_cast<float>(pixels) / graphics.GetTotalScale();
}

MouseModifiers Win32EditorWindow::Modifiers(WPARAM keys) const {
  MouseModifiers mod;
  mod.L = buttons.left;
  mod.R = buttons.right;
  mod.S = (keys & MK_SHIFT) != 0;
  mod.C = (keys & MK_CONTROL) != 0;
  mod.A = GetKeyState(VK_MENU) < 0;
  return mod;
}

void Win32EditorWindow::OnButton(bool press, int button, LPARAM lParam, WPARAM keys) {
  const int px = GET_X_LPARAM(lParam);
  const int py = GET_Y_LPARAM(lParam);
  const float x = EditorUnits(px);
  const float y = EditorUnits(py);
  mouseX = x;
  mouseY = y;
  // A click leaves the keyboard focus where it is: the host's shortcuts keep
  // working. Only a text entry takes it (HoldKeyboard).
  if (press) {
    // A second button pressed during a drag belongs to that drag.
    if (!buttons.Press(button)) return;
    // The drag goes on outside the window.
    SetCapture(window);
    const MouseModifiers mod = Modifiers(keys);
    if (doubleClick.Press(button, static_cast<uint32_t>(GetMessageTime()), px, py))
      graphics.OnMouseDblClick(x, y, mod);
    else
      graphics.OnMouseDown(x, y, mod);
  } else {
    if (!buttons.Release(button)) return; // the drag ends with its last button
    graphics.OnMouseUp(x, y, Modifiers(keys));
    if (window != nullptr && GetCapture() == window) ReleaseCapture();
  }
}

void Win32EditorWindow::OnCaptureLost() {
  // Another window took the mouse in the middle of a drag: the drag ends there.
  if (!buttons.Any()) return;
  buttons.Clear();
  graphics.OnMouseUp(mouseX, mouseY, Modifiers(0));
}

void Win32EditorWindow::OnMouseMove(LPARAM lParam, WPARAM keys) {
  if (!tracking) {
    // Tells the window when the pointer leaves it.
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
    tracking = TrackMouseEvent(&track) != FALSE;
  }
  const float x = EditorUnits(GET_X_LPARAM(lParam));
  const float y = EditorUnits(GET_Y_LPARAM(lParam));
  const float dX = x - mouseX;
  const float dY = y - mouseY;
  mouseX = x;
  mouseY = y;
  if (buttons.Any()) {
    if (dX != 0.0f || dY != 0.0f) graphics.OnMouseDrag(x, y, dX, dY, Modifiers(keys));
  } else {
    graphics.OnMouseMove(x, y, Modifiers(keys));
  }
}

void Win32EditorWindow::OnWheel(int delta, bool horizontal, LPARAM lParam, WPARAM keys) {
  // Whole notches (WHEEL_DELTA each, away from the user or to the right
  // positive); a fine wheel's smaller steps add up to them.
  int& rest = horizontal ? horizontalWheelRest : wheelRest;
  rest += delta;
  const int notches = rest / WHEEL_DELTA;
  rest -= notches * WHEEL_DELTA;
  if (notches == 0) return;
  POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; // on the screen
  ScreenToClient(window, &at);
  graphics.OnMouseWheel(EditorUnits(at.x), EditorUnits(at.y), Modifiers(keys), notches);
}

bool Win32EditorWindow::OnKey(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!keyboardHeld) {
    // The host gave the window the focus itself: its keys are the host's all
    // the same, as if its own window had them.
    static thread_local bool forwarding = false;
    if (forwarding || parent == nullptr) return false;
    forwarding = true;
    SendMessageW(parent, message, wParam, lParam);
    forwarding = false;
    return true;
  }
  const int modifiers = HostModifiersOfMessage();
  const auto virtualKey = static_cast<unsigned>(wParam);
  const bool extended = (static_cast<uint32_t>(lParam) & (1u << 24)) != 0;
  switch (message) {
  case WM_CHAR:
  case WM_SYSCHAR: {
    // Characters, with Backspace, Tab, Enter and Escape among them.
    const IKeyPress key = KeyPressFromHost(static_cast<uint32_t>(wParam), 0, modifiers);
    if (key.key == KeyCode::None && key.utf8[0] == '\0') return false;
    graphics.OnKeyDown(mouseX, mouseY, key);
    return true;
  }
  case WM_KEYDOWN:
  case WM_SYSKEYDOWN:
    // The editing keys that come as no character.
    if (!IsNonCharacterEditingKey(virtualKey)) return message == WM_KEYDOWN;
    graphics.OnKeyDown(
        mouseX, mouseY,
        KeyPressFromHost(0, HostVirtualKeyFromWin32(virtualKey, extended), modifiers));
    return true;
  default: {
    const int hostKey = HostVirtualKeyFromWin32(virtualKey, extended);
    if (hostKey == 0 || hostKey == kHostKeySpace) return message == WM_KEYUP;
    graphics.OnKeyUp(mouseX, mouseY, KeyPressFromHost(0, hostKey, modifiers));
    return true;
  }
  }
}

void Win32EditorWindow::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  // The picture as the editor last drew it; what is still to be drawn comes
  // with the next frame.
  const RECT& r = paint.rcPaint;
  if (dc != nullptr && r.right > r.left && r.bottom > r.top) {
    const IRect region{static_cast<float>(r.left), static_cast<float>(r.top),
                       static_cast<float>(r.right), static_cast<float>(r.bottom)};
    CopyRegions(dc, graphics.GetDrawingSurface().Surface(), &region, 1);
  }
  EndPaint(window, &paint);
}

void Win32EditorWindow::SetShown(bool shown) {
  if (window != nullptr) ::ShowWindow(window, shown ? SW_SHOWNA : SW_HIDE);
}

void Win32EditorWindow::SetPixelSize(int width, int height) {
  if (window == nullptr) return;
  SetWindowPos(window, nullptr, 0, 0, width, height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void Win32EditorWindow::Present(cairo_surface_t* picture, const IRect* pixelRegions, int count) {
  if (window == nullptr || picture == nullptr || count <= 0) return;
  HDC dc = GetDC(window);
  if (dc == nullptr) return;
  CopyRegions(dc, picture, pixelRegions, count);
  ReleaseDC(window, dc);
}

void Win32EditorWindow::ApplyCursor() {
  if (window == nullptr) return;
  if (!cursorShown) {
    SetCursor(nullptr);
    return;
  }
  SetCursor(
      LoadCursorA(nullptr, cursorShape == CursorShape::ResizeCorner ? IDC_SIZENWSE : IDC_ARROW));
}

void Win32EditorWindow::WarpPointer(float pixelX, float pixelY) {
  if (window == nullptr) return;
  POINT at{static_cast<LONG>(std::lround(pixelX)), static_cast<LONG>(std::lround(pixelY))};
  ClientToScreen(window, &at);
  SetCursorPos(at.x, at.y);
}

void Win32EditorWindow::HoldKeyboard(bool hold) {
  if (window == nullptr || hold == keyboardHeld) return;
  keyboardHeld = hold;
  if (hold) {
    focusBeforeHold = GetFocus();
    if (focusBeforeHold == window) focusBeforeHold = nullptr;
    SetFocus(window);
  } else {
    // Given back only when it is still ours: a focus the user took elsewhere stays there.
    if (GetFocus() == window)
      SetFocus(focusBeforeHold != nullptr && IsWindow(focusBeforeHold) ? focusBeforeHold : parent);
    focusBeforeHold = nullptr;
  }
}
