/*
 * Owns a top-level X window on a display connection of its own and turns its events into calls of
 * the callbacks users set. The constructor connects, creates the window, sets its title, fixed
 * size hints and close protocol, loads the keyboard map and maps it. ProcessEvents then drains
 * every waiting event without blocking, keeping size, focus and keyboard map current, and sets
 * closeRequested when the window manager asks, the window is destroyed or the connection fails.
 * Resize records each size it asks for, so that ProcessEvents can tell its own resizes from
 * others.
 */
#include "framework/x11/X11TopLevelWindow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

// One round trip; a failed reply gives XCB_ATOM_NONE, which callers check before using the atom.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
      nullptr);
  xcb_atom_t atom = XCB_ATOM_NONE;
  if (reply != nullptr) atom = reply->atom;
  std::free(reply);
  return atom;
}

} // namespace

HostKeyEvent HostKeyFromKeysym(uint32_t keysym, uint16_t state, bool down) {
  constexpr uint32_t kKeypadEnter = 0xff8d;
  // KeyPressFromKeysym gives Return and keypad Enter the same Enter key, so the flag tells the
  // host event which one it was.
  return HostKeyFromKeyPress(KeyPressFromKeysym(keysym, state), down, keysym == kKeypadEnter);
}

X11TopLevelWindow::X11TopLevelWindow(const std::string& title, int w, int h) : width(w), height(h) {
  int screenNumber = 0;
  connection = xcb_connect(nullptr, &screenNumber);
  // A failed xcb connection must still be disconnected to free it.
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    throw std::runtime_error("cannot connect to the X display (is DISPLAY set?)");
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
  screen = screens.data;

  window = xcb_generate_id(connection);
  // Values go in the order of their mask bits, back pixel before event mask. Structure notify
  // brings the map, configure and destroy events that ProcessEvents handles.
  const uint32_t values[] = {screen->black_pixel,
                             XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_EXPOSURE |
                                 XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                 XCB_EVENT_MASK_BUTTON_PRESS};
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0,
                    static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
  netNameAtom = Atom(connection, "_NET_WM_NAME");
  utf8Atom = Atom(connection, "UTF8_STRING");
  SetTitle(title);
  SetSizeHints();
  protocolsAtom = Atom(connection, "WM_PROTOCOLS");
  deleteAtom = Atom(connection, "WM_DELETE_WINDOW");
  // The close button then reaches ProcessEvents as a client message, which sets closeRequested.
  if (protocolsAtom != XCB_ATOM_NONE && deleteAtom != XCB_ATOM_NONE)
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, protocolsAtom, XCB_ATOM_ATOM, 32,
                        1, &deleteAtom);
  const xcb_setup_t* setup = xcb_get_setup(connection);
  // A failed load leaves an empty map, and every key then gives no symbol.
  keyboard.Load(connection, setup->min_keycode, setup->max_keycode);
  // Mapped only after the properties are set, so the window manager sees them when it takes the
  // window.
  xcb_map_window(connection, window);
  xcb_flush(connection);
}

void X11TopLevelWindow::TakeFocus() {
  // Called once the window is mapped, since focus can only go to a viewable window; it reverts to
  // the pointer root if the window goes.
  xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
  xcb_flush(connection);
}

X11TopLevelWindow::~X11TopLevelWindow() {
  if (!destroyed) xcb_destroy_window(connection, window);
  xcb_flush(connection);
  xcb_disconnect(connection);
}

int X11TopLevelWindow::FileDescriptor() const {
  return xcb_get_file_descriptor(connection);
}

void X11TopLevelWindow::SetSizeHints() {
  // WM_SIZE_HINTS: flags, four unused fields, the minimum and maximum size,
  // and nine fields these flags leave unused.
  constexpr uint32_t kProgramSize = 8, kMinSize = 16, kMaxSize = 32;
  const auto w = static_cast<uint32_t>(width);
  const auto h = static_cast<uint32_t>(height);
  // Index 0 holds the flags, 3 and 4 the program size, 5 and 6 the minimum, 7 and 8 the maximum;
  // with minimum equal to maximum the window keeps its size.
  const uint32_t hints[18] = {kProgramSize | kMinSize | kMaxSize, 0, 0, w, h, w, h, w, h};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                      XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
}

void X11TopLevelWindow::SetIdentity(const WindowIdentity& identity) {
  // Instance then class, each ended by a NUL: instance "a" and class "B" give the 4 bytes a, NUL,
  // B, NUL.
  const std::string names = identity.instance + '\0' + identity.className + '\0';
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
                      8, static_cast<uint32_t>(names.size()), names.data());
  const xcb_atom_t iconAtom = Atom(connection, "_NET_WM_ICON");
  if (iconAtom != XCB_ATOM_NONE && !identity.icon.empty())
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, iconAtom, XCB_ATOM_CARDINAL, 32,
                        static_cast<uint32_t>(identity.icon.size()), identity.icon.data());
  xcb_flush(connection);
}

void X11TopLevelWindow::Resize(int newWidth, int newHeight) {
  if (newWidth <= 0 || newHeight <= 0) return;
  width = newWidth;
  height = newHeight;
  // A window manager that does not answer with a notification for every
  // request leaves entries behind: only the latest few are kept.
  constexpr size_t kMaxPending = 16;
  requestedSizes.emplace_back(width, height);
  // E.g. after asking for 500×300 and then 600×400, a notification of 600×400 removes both
  // entries.
  if (requestedSizes.size() > kMaxPending) requestedSizes.pop_front();
  // The hints first: a window manager that keeps to them would hold the
  // window at the old size otherwise.
  SetSizeHints();
  const uint32_t size[] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
  xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                       size);
  xcb_flush(connection);
}

void X11TopLevelWindow::SetTitle(const std::string& title) {
  const auto length = static_cast<uint32_t>(title.size());
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                      8, length, title.data());
  if (netNameAtom != XCB_ATOM_NONE && utf8Atom != XCB_ATOM_NONE)
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, netNameAtom, utf8Atom, 8, length,
                        title.data());
  xcb_flush(connection);
}

void X11TopLevelWindow::ProcessEvents() {
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
    // The mask clears the bit set on events sent by another client, so the window manager's client
    // messages match too.
    switch (event->response_type & 0x7f) {
    case XCB_CLIENT_MESSAGE: {
      const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
      if (message->type == protocolsAtom && message->data.data32[0] == deleteAtom)
        closeRequested = true;
      break;
    }
    case XCB_EXPOSE:
      // Only the last Expose of a series, count 0, calls back, so a series leads to one repaint.
      if (onExposed && reinterpret_cast<xcb_expose_event_t*>(event)->count == 0) onExposed();
      break;
    case XCB_BUTTON_PRESS: {
      const auto* e = reinterpret_cast<xcb_button_press_event_t*>(event);
      if (onClick && e->detail == 1) onClick(e->event_x, e->event_y);
      break;
    }
    case XCB_DESTROY_NOTIFY:
      if (reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window == window) {
        destroyed = true;
        closeRequested = true;
      }
      break;
    case XCB_MAP_NOTIFY: {
      const auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event);
      if (e->window == window) TakeFocus();
      break;
    }
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
      const auto* e = reinterpret_cast<xcb_key_press_event_t*>(event);
      const HostKeyEvent key = HostKeyFromKeysym(keyboard.Keysym(e->detail, e->state), e->state,
                                                 (event->response_type & 0x7f) == XCB_KEY_PRESS);
      if (onKey && !key.name.empty()) onKey(key);
      break;
    }
    case XCB_MAPPING_NOTIFY: {
      const auto* e = reinterpret_cast<xcb_mapping_notify_event_t*>(event);
      if (e->request == XCB_MAPPING_KEYBOARD) {
        const xcb_setup_t* setup = xcb_get_setup(connection);
        keyboard.Load(connection, setup->min_keycode, setup->max_keycode);
      }
      break;
    }
    case XCB_CONFIGURE_NOTIFY: {
      const auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(event);
      if (e->window != window) break;
      const auto own = std::find(requestedSizes.begin(), requestedSizes.end(),
                                 std::make_pair<int, int>(e->width, e->height));
      if (own != requestedSizes.end()) {
        // The matched request and all older ones are dropped, and a size this side asked for is
        // not reported; any other new size is the window manager's or the user's and is kept and
        // reported.
        requestedSizes.erase(requestedSizes.begin(), own + 1);
      } else if (e->width != width || e->height != height) {
        width = e->width;
        height = e->height;
        if (onResized) onResized(width, height);
      }
      break;
    }
    default:
      break;
    }
    std::free(event);
  }
  // A broken connection ends the caller's loop, since the window can no longer be used.
  if (xcb_connection_has_error(connection)) closeRequested = true;
}
