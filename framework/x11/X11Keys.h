#pragma once

#include "framework/graphics/IKeyPress.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

// Modifier bits of an X event's state field.
enum X11ModifierMask : uint16_t {
  kX11ShiftMask = 1u << 0,
  kX11LockMask = 1u << 1,
  kX11ControlMask = 1u << 2,
  kX11Mod1Mask = 1u << 3, // Alt on every common keyboard map
  kX11Mod2Mask = 1u << 4, // Num Lock on every common keyboard map
  kX11Button1Mask = 1u << 8,
  kX11Button2Mask = 1u << 9,
  kX11Button3Mask = 1u << 10,
};

// The editor's key press for a keysym and the modifier state: the typed
// character as UTF-8 (printable characters only), the editing key it is, and
// Shift, Ctrl and Alt. Keys that are neither give an empty press.
IKeyPress KeyPressFromKeysym(uint32_t keysym, uint16_t state);

// The server's keyboard map: the keysyms of every key code, chosen by the core
// protocol's rules for Shift, Caps Lock and Num Lock (first group only, which
// covers the characters a value field takes).
class X11KeyboardMap {
public:
  // Reads the map from the server (one round trip). False when it could not.
  bool Load(xcb_connection_t* connection, uint8_t minKeycode, uint8_t maxKeycode);
  uint32_t Keysym(uint8_t keycode, uint16_t state) const;

  // The rule itself, for one key's first two keysyms.
  static uint32_t ChooseKeysym(uint32_t plain, uint32_t shifted, uint16_t state);

private:
  uint8_t minKeycode = 0;
  int perKeycode = 0;
  std::vector<uint32_t> keysyms;
};
