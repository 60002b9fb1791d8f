#include "framework/x11/X11EditorWindow.h"

#include "framework/graphics/IGraphics.h"

#include <cairo-xcb.h>
#include <cairo.h>
#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Without key events: keys typed while the pointer is over the editor then
// pass to the host's window, as if the editor were not there.
constexpr uint32_t kEventMask = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                                XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                                XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW |
                                XCB_EVENT_MASK_STRUCTURE_NOTIFY;
// While the editor holds the keyboard.
constexpr uint32_t kKeyEventMask =
    XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_FOCUS_CHANGE;

// The X cursor font's bottom-right-corner glyph and its mask.
constexpr uint16_t kCornerGlyph = 14;

xcb_visualtype_t* FindVisual(const xcb_screen_t* screen, xcb_visualid_t id) {
  for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(screen); d.rem;
       xcb_depth_next(&d))
    for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem;
         xcb_visualtype_next(&v))
      if (v.data->visual_id == id) return v.data;
  return nullptr;
}

const xcb_screen_t* ScreenOfRoot(xcb_connection_t* connection, xcb_window_t root) {
  for (xcb_screen_iterator_t s = xcb_setup_roots_iterator(xcb_get_setup(connection)); s.rem;
       xcb_screen_next(&s))
    if (s.data->root == root) return s.data;
  return nullptr;
}

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
      nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

} // namespace

X11EditorWindow::X11EditorWindow(IGraphics& g, uint32_t parentWindow) : graphics(g) {
  // Whatever was made goes when opening fails; IsOpen() then answers false.
  if (!Open(parentWindow)) Close();
}

X11EditorWindow::~X11EditorWindow() {
  Close();
}

void X11EditorWindow::Close() {
  if (connection == nullptr) return;
  // The focus goes back before the window does.
  if (IsOpen()) HoldKeyboard(false);
  if (windowSurface != nullptr) {
    // cairo keeps a device per connection; it must let go before the connection closes.
    cairo_device_t* device = cairo_device_reference(cairo_surface_get_device(windowSurface));
    cairo_surface_destroy(windowSurface);
    cairo_device_finish(device);
    cairo_device_destroy(device);
  }
  if (!xcb_connection_has_error(connection)) {
    if (window != 0 && !windowGone) xcb_destroy_window(connection, window);
    if (invisibleCursor != 0) xcb_free_cursor(connection, invisibleCursor);
    if (resizeCursor != 0) xcb_free_cursor(connection, resizeCursor);
    xcb_flush(connection);
  }
  xcb_disconnect(connection);
  connection = nullptr;
  windowSurface = nullptr;
  window = 0;
}

bool X11EditorWindow::IsOpen() const {
  return connection != nullptr && window != 0 && !windowGone &&
         xcb_connection_has_error(connection) == 0;
}

int X11EditorWindow::FileDescriptor() const {
  return connection != nullptr ? xcb_get_file_descriptor(connection) : -1;
}

bool X11EditorWindow::Open(uint32_t parentWindow) {
  if (parentWindow == 0) return false;
  connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) return false;

  // The parent's attributes and geometry: they prove that the window exists
  // and give the visual and the screen that the child shares with it.
  xcb_get_window_attributes_cookie_t attributesCookie =
      xcb_get_window_attributes(connection, parentWindow);
  xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(connection, parentWindow);
  xcb_get_window_attributes_reply_t* attributes =
      xcb_get_window_attributes_reply(connection, attributesCookie, nullptr);
  xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, geometryCookie, nullptr);
  const xcb_screen_t* screen = geometry ? ScreenOfRoot(connection, geometry->root) : nullptr;
  if (attributes != nullptr && screen != nullptr) visual = FindVisual(screen, attributes->visual);
  std::free(attributes);
  std::free(geometry);
  if (visual == nullptr) return false;

  parent = parentWindow;
  pixelWidth = graphics.PixelWidth();
  pixelHeight = graphics.PixelHeight();
  window = xcb_generate_id(connection);
  // No background: the editor paints every pixel, and the server must not
  // clear the window to a colour before each exposure.
  const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, kEventMask};
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, parentWindow, 0, 0,
                    static_cast<uint16_t>(pixelWidth), static_cast<uint16_t>(pixelHeight), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                    XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);

  // An XEmbed client of version 0 that is mapped: the host's socket then
  // treats the window as its embedded editor.
  const xcb_atom_t xembedInfo = InternAtom(connection, "_XEMBED_INFO");
  if (xembedInfo != XCB_ATOM_NONE) {
    const uint32_t info[] = {0, 1};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, xembedInfo, xembedInfo, 32, 2,
                        info);
  }
  CreateCursors();
  const xcb_setup_t* setup = xcb_get_setup(connection);
  minKeycode = setup->min_keycode;
  maxKeycode = setup->max_keycode;
  keyboard.Load(connection, minKeycode, maxKeycode);

  windowSurface = cairo_xcb_surface_create(connection, window, visual, pixelWidth, pixelHeight);
  if (cairo_surface_status(windowSurface) != CAIRO_STATUS_SUCCESS) return false;
  xcb_map_window(connection, window);
  Flush();
  return !xcb_connection_has_error(connection);
}

void X11EditorWindow::CreateCursors() {
  // An empty one-pixel mask makes the hidden pointer.
  const xcb_pixmap_t pixmap = xcb_generate_id(connection);
  xcb_create_pixmap(connection, 1, pixmap, window, 1, 1);
  const xcb_gcontext_t gc = xcb_generate_id(connection);
  const uint32_t foreground = 0;
  xcb_create_gc(connection, gc, pixmap, XCB_GC_FOREGROUND, &foreground);
  const xcb_rectangle_t pixel{0, 0, 1, 1};
  xcb_poly_fill_rectangle(connection, pixmap, gc, 1, &pixel);
  invisibleCursor = xcb_generate_id(connection);
  xcb_create_cursor(connection, invisibleCursor, pixmap, pixmap, 0, 0, 0, 0, 0, 0, 0, 0);
  xcb_free_gc(connection, gc);
  xcb_free_pixmap(connection, pixmap);

  const xcb_font_t font = xcb_generate_id(connection);
  xcb_open_font(connection, font, 6, "cursor");
  resizeCursor = xcb_generate_id(connection);
  xcb_create_glyph_cursor(connection, resizeCursor, font, font, kCornerGlyph, kCornerGlyph + 1, 0,
                          0, 0, 0xffff, 0xffff, 0xffff);
  xcb_close_font(connection, font);
}

void X11EditorWindow::SetShown(bool shown) {
  if (!IsOpen()) return;
  if (shown)
    xcb_map_window(connection, window);
  else
    xcb_unmap_window(connection, window);
  Flush();
}

void X11EditorWindow::Flush() {
  if (connection != nullptr) xcb_flush(connection);
}

void X11EditorWindow::ProcessEvents() {
  if (!IsOpen()) return;
  // Everything waiting is read first, so that a run of pointer moves can be
  // taken as its last one.
  std::vector<xcb_generic_event_t*> events;
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) events.push_back(event);
  for (size_t i = 0; i < events.size(); ++i) {
    const uint8_t type = events[i]->response_type & 0x7f;
    const bool motionFollows =
        i + 1 < events.size() && (events[i + 1]->response_type & 0x7f) == XCB_MOTION_NOTIFY;
    if (!(type == XCB_MOTION_NOTIFY && motionFollows && !buttons.Any())) HandleEvent(events[i]);
    std::free(events[i]);
  }
  Flush();
}

void X11EditorWindow::HandleEvent(const xcb_generic_event_t* event) {
  switch (event->response_type & 0x7f) {
  case XCB_BUTTON_PRESS:
  case XCB_BUTTON_RELEASE: {
    const auto* e = reinterpret_cast<const xcb_button_press_event_t*>(event);
    lastEventTime = e->time;
    OnButton((event->response_type & 0x7f) == XCB_BUTTON_PRESS, e->detail, e->time, e->event_x,
             e->event_y, e->state);
    break;
  }
  case XCB_MOTION_NOTIFY: {
    const auto* e = reinterpret_cast<const xcb_motion_notify_event_t*>(event);
    lastEventTime = e->time;
    OnMotion(e->event_x, e->event_y, e->state);
    break;
  }
  case XCB_ENTER_NOTIFY: {
    const auto* e = reinterpret_cast<const xcb_enter_notify_event_t*>(event);
    if (!buttons.Any()) OnMotion(e->event_x, e->event_y, e->state);
    break;
  }
  case XCB_LEAVE_NOTIFY: {
    const auto* e = reinterpret_cast<const xcb_leave_notify_event_t*>(event);
    // Leaving during a drag (the pointer stays grabbed) is not leaving the editor.
    if (e->mode == XCB_NOTIFY_MODE_NORMAL && !buttons.Any()) graphics.OnMouseOut();
    break;
  }
  case XCB_KEY_PRESS:
  case XCB_KEY_RELEASE: {
    const auto* e = reinterpret_cast<const xcb_key_press_event_t*>(event);
    lastEventTime = e->time;
    OnKey((event->response_type & 0x7f) == XCB_KEY_PRESS, e->detail, e->state);
    break;
  }
  case XCB_FOCUS_OUT: {
    const auto* e = reinterpret_cast<const xcb_focus_out_event_t*>(event);
    if (e->event == window) OnFocusOut(e->mode, e->detail);
    break;
  }
  case XCB_EXPOSE: {
    // The picture is redrawn there with the next frame.
    const auto* e = reinterpret_cast<const xcb_expose_event_t*>(event);
    graphics.MarkRegionDirty({EditorUnits(e->x), EditorUnits(e->y), EditorUnits(e->x + e->width),
                              EditorUnits(e->y + e->height)});
    break;
  }
  case XCB_MAPPING_NOTIFY: {
    const auto* e = reinterpret_cast<const xcb_mapping_notify_event_t*>(event);
    if (e->request == XCB_MAPPING_KEYBOARD) keyboard.Load(connection, minKeycode, maxKeycode);
    break;
  }
  case XCB_DESTROY_NOTIFY: {
    const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
    if (e->window == window) windowGone = true;
    break;
  }
  default:
    // Errors of requests on a window the host destroyed, XEmbed messages and
    // the rest need nothing.
    break;
  }
}

int X11EditorWindow::WheelNotches(int button) {
  switch (button) {
  case 4:
  case 7:
    return 1;
  case 5:
  case 6:
    return -1;
  default:
    return 0;
  }
}

float X11EditorWindow::EditorUnits(int pixels) const {
  return static_cast<float>(pixels) / graphics.GetTotalScale();
}

MouseModifiers X11EditorWindow::Modifiers(uint16_t state) const {
  MouseModifiers mod;
  mod.L = buttons.left;
  mod.R = buttons.right;
  mod.S = (state & kX11ShiftMask) != 0;
  mod.C = (state & kX11ControlMask) != 0;
  mod.A = (state & kX11Mod1Mask) != 0;
  return mod;
}

void X11EditorWindow::OnButton(bool press, int button, uint32_t time, int px, int py,
                               uint16_t state) {
  const float x = EditorUnits(px);
  const float y = EditorUnits(py);
  // A click leaves the keyboard focus where it is: the host's shortcuts keep
  // working. Only a text entry takes it (HoldKeyboard).
  if (press) {
    if (const int notches = WheelNotches(button); notches != 0) {
      graphics.OnMouseWheel(x, y, Modifiers(state), notches);
      return;
    }
  }
  if (button != 1 && button != 3) return;
  mouseX = x;
  mouseY = y;
  if (press) {
    // A second button pressed during a drag belongs to that drag.
    if (!buttons.Press(button)) return;
    const MouseModifiers mod = Modifiers(state);
    if (doubleClick.Press(button, time, px, py))
      graphics.OnMouseDblClick(x, y, mod);
    else
      graphics.OnMouseDown(x, y, mod);
  } else {
    if (!buttons.Release(button)) return; // the drag ends with its last button
    graphics.OnMouseUp(x, y, Modifiers(state));
  }
}

void X11EditorWindow::OnMotion(int px, int py, uint16_t state) {
  const float x = EditorUnits(px);
  const float y = EditorUnits(py);
  const float dX = x - mouseX;
  const float dY = y - mouseY;
  mouseX = x;
  mouseY = y;
  if (buttons.Any()) {
    if (dX != 0.0f || dY != 0.0f) graphics.OnMouseDrag(x, y, dX, dY, Modifiers(state));
  } else {
    graphics.OnMouseMove(x, y, Modifiers(state));
  }
}

void X11EditorWindow::OnKey(bool press, uint8_t keycode, uint16_t state) {
  const IKeyPress key = KeyPressFromKeysym(keyboard.Keysym(keycode, state), state);
  // Modifier keys alone and keys the editor has no use for are left alone.
  if (key.key == KeyCode::None && key.utf8[0] == '\0') return;
  if (press)
    graphics.OnKeyDown(mouseX, mouseY, key);
  else
    graphics.OnKeyUp(mouseX, mouseY, key);
}

void X11EditorWindow::SelectEvents(bool withKeys) {
  const uint32_t mask = kEventMask | (withKeys ? kKeyEventMask : 0u);
  xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
}

uint32_t X11EditorWindow::InputFocus() {
  xcb_get_input_focus_reply_t* reply =
      xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
  const uint32_t focus = reply != nullptr ? reply->focus : XCB_NONE;
  std::free(reply);
  return focus;
}

void X11EditorWindow::HoldKeyboard(bool hold) {
  if (!IsOpen() || hold == keyboardHeld) return;
  keyboardHeld = hold;
  if (hold) {
    focusBeforeHold = InputFocus();
    if (focusBeforeHold == window) focusBeforeHold = XCB_NONE;
    SelectEvents(true);
    // The time of the press that opened the entry orders this after the
    // host's own focus changes for that press.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, window,
                        lastEventTime != 0 ? lastEventTime : XCB_CURRENT_TIME);
    // A host that moved the focus later than that press would keep it, and
    // the entry would be open without its keys: then it is taken as of now.
    if (InputFocus() != window)
      xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
  } else {
    SelectEvents(false);
    // Given back only when it is still ours: a focus the user took elsewhere stays there.
    if (InputFocus() == window) {
      const uint32_t back = focusBeforeHold != XCB_NONE ? focusBeforeHold : parent;
      xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, back, XCB_CURRENT_TIME);
    }
    focusBeforeHold = XCB_NONE;
  }
  Flush();
}

void X11EditorWindow::OnFocusOut(uint8_t mode, uint8_t detail) {
  // Keyboard grabs (a window manager's switcher) come and go; focus moving
  // into the window's own children is no loss.
  if (!keyboardHeld || mode == XCB_NOTIFY_MODE_GRAB || mode == XCB_NOTIFY_MODE_UNGRAB ||
      detail == XCB_NOTIFY_DETAIL_INFERIOR || detail == XCB_NOTIFY_DETAIL_POINTER)
    return;
  // Another window has the keys now: the entry closes rather than stay open
  // without them. The focus is not taken back.
  keyboardHeld = false;
  SelectEvents(false);
  focusBeforeHold = XCB_NONE;
  Flush();
  graphics.OnKeyboardLost();
}

void X11EditorWindow::SetPixelSize(int width, int height) {
  if (!IsOpen() || (width == pixelWidth && height == pixelHeight)) return;
  pixelWidth = width;
  pixelHeight = height;
  const uint32_t size[] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
  xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                       size);
  cairo_xcb_surface_set_size(windowSurface, width, height);
  Flush();
}

void X11EditorWindow::Present(cairo_surface_t* picture, const IRect* pixelRegions, int count) {
  if (!IsOpen() || picture == nullptr || count <= 0) return;
  cairo_t* cr = cairo_create(windowSurface);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, picture, 0, 0);
  for (int i = 0; i < count; ++i) {
    const IRect& r = pixelRegions[i];
    cairo_rectangle(cr, r.L, r.T, r.W(), r.H());
  }
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(windowSurface);
  Flush();
}

void X11EditorWindow::ApplyCursor() {
  if (!IsOpen()) return;
  // The arrow is the host window's own cursor.
  uint32_t cursor = XCB_CURSOR_NONE;
  if (!cursorShown)
    cursor = invisibleCursor;
  else if (cursorShape == CursorShape::ResizeCorner)
    cursor = resizeCursor;
  xcb_change_window_attributes(connection, window, XCB_CW_CURSOR, &cursor);
  Flush();
}

void X11EditorWindow::WarpPointer(float pixelX, float pixelY) {
  if (!IsOpen()) return;
  xcb_warp_pointer(connection, XCB_NONE, window, 0, 0, 0, 0,
                   static_cast<int16_t>(std::lround(pixelX)),
                   static_cast<int16_t>(std::lround(pixelY)));
  Flush();
}
