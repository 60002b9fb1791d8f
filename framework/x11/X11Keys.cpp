/*
 * Turns X key codes into the editor's key presses. X11KeyboardMap::Load copies the server's keysym
 * table, Keysym picks a key's first two keysyms and lets ChooseKeysym choose by Shift, Caps Lock
 * and Num Lock, and KeyPressFromKeysym makes of the keysym an editing key or the UTF-8 text it
 * types. Keysym only indexes the copied table, so the map must be loaded again when the server's
 * keyboard mapping changes.
 */
#include "framework/x11/X11Keys.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

constexpr uint32_t kNoSymbol = 0;

bool IsKeypad(uint32_t keysym) {
  return keysym >= 0xff80 && keysym <= 0xffbd;
}

// Latin-1 letters have a lower and an upper case keysym.
bool IsLower(uint32_t k) {
  // The Latin-1 ranges leave out 0xf7 and 0xd7, the two code points in them with no case pair;
  // each lower letter is its upper letter plus 0x20, e.g. 'a' 0x61 and 'A' 0x41, or 0xe0 and 0xc0.
  return (k >= 'a' && k <= 'z') || (k >= 0xe0 && k <= 0xfe && k != 0xf7);
}
bool IsUpper(uint32_t k) {
  return (k >= 'A' && k <= 'Z') || (k >= 0xc0 && k <= 0xde && k != 0xd7);
}
uint32_t ToUpper(uint32_t k) {
  return IsLower(k) ? k - 0x20 : k;
}
uint32_t ToLower(uint32_t k) {
  return IsUpper(k) ? k + 0x20 : k;
}

// The character a keysym types, or 0.
uint32_t CodePoint(uint32_t keysym) {
  if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff)) return keysym;
  // Unicode keysyms carry the code point in their low bits.
  if (keysym >= 0x01000100 && keysym <= 0x0110ffff) return keysym - 0x01000000;
  if (keysym >= 0xffb0 && keysym <= 0xffb9) return '0' + (keysym - 0xffb0); // keypad digits
  switch (keysym) {
  case 0xff80:
    return ' ';
  case 0xffaa:
    return '*';
  case 0xffab:
    return '+';
  case 0xffac:
    return ',';
  case 0xffad:
    return '-';
  case 0xffae:
    return '.';
  case 0xffaf:
    return '/';
  case 0xffbd:
    return '=';
  default:
    return 0;
  }
}

KeyCode EditingKey(uint32_t keysym) {
  switch (keysym) {
  case 0xff08:
    return KeyCode::Backspace;
  case 0xff09:
    return KeyCode::Tab;
  case 0xff0d: // Return
  case 0xff8d: // keypad Enter
    return KeyCode::Enter;
  case 0xff1b:
    return KeyCode::Escape;
  case 0xffff: // Delete
  case 0xff9f: // keypad Delete
    return KeyCode::Delete;
  case 0xff51:
  case 0xff96:
    return KeyCode::Left;
  case 0xff52:
  case 0xff97:
    return KeyCode::Up;
  case 0xff53:
  case 0xff98:
    return KeyCode::Right;
  case 0xff54:
  case 0xff99:
    return KeyCode::Down;
  case 0xff50:
  case 0xff95:
    return KeyCode::Home;
  case 0xff57:
  case 0xff9c:
    return KeyCode::End;
  default:
    return KeyCode::None;
  }
}

// Writes one to four bytes and no terminator; e.g. 0xe9 is below 0x800 and gives 0xc3 0xa9.
void AppendUtf8(uint32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
  } else if (cp < 0x800) {
    out[0] = static_cast<char>(0xc0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3f));
  } else if (cp < 0x10000) {
    out[0] = static_cast<char>(0xe0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    out[2] = static_cast<char>(0x80 | (cp & 0x3f));
  } else {
    out[0] = static_cast<char>(0xf0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    out[3] = static_cast<char>(0x80 | (cp & 0x3f));
  }
}

} // namespace

IKeyPress KeyPressFromKeysym(uint32_t keysym, uint16_t state) {
  IKeyPress press(EditingKey(keysym), (state & kX11ShiftMask) != 0, (state & kX11ControlMask) != 0,
                  (state & kX11Mod1Mask) != 0);
  // Only keys that are no editing key carry text, so keypad Enter gives Enter and no character,
  // while a keypad digit, which EditingKey does not name, types its digit.
  if (press.key == KeyCode::None)
    if (const uint32_t cp = CodePoint(keysym); cp != 0) AppendUtf8(cp, press.utf8);
  return press;
}

bool X11KeyboardMap::Load(xcb_connection_t* connection, uint8_t minCode, uint8_t maxCode) {
  // Cleared first, so that a failed load leaves an empty map whose Keysym returns no symbol.
  keysyms.clear();
  perKeycode = 0;
  minKeycode = minCode;
  if (maxCode < minCode) return false;
  const uint8_t count = static_cast<uint8_t>(maxCode - minCode + 1);
  xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
      connection, xcb_get_keyboard_mapping(connection, minCode, count), nullptr);
  if (reply == nullptr) return false;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
  const int n = xcb_get_keyboard_mapping_keysyms_length(reply);
  perKeycode = reply->keysyms_per_keycode;
  keysyms.assign(syms, syms + n);
  std::free(reply);
  return perKeycode > 0;
}

uint32_t X11KeyboardMap::Keysym(uint8_t keycode, uint16_t state) const {
  if (perKeycode <= 0 || keycode < minKeycode) return kNoSymbol;
  // E.g. with minKeycode 8 and 7 keysyms per code, code 10 starts at index 14; codes past the
  // table give no symbol.
  const size_t first = static_cast<size_t>(keycode - minKeycode) * static_cast<size_t>(perKeycode);
  if (first >= keysyms.size()) return kNoSymbol;
  const uint32_t plain = keysyms[first];
  const uint32_t shifted = perKeycode > 1 ? keysyms[first + 1] : kNoSymbol;
  return ChooseKeysym(plain, shifted, state);
}

uint32_t X11KeyboardMap::ChooseKeysym(uint32_t plain, uint32_t shifted, uint16_t state) {
  // A key with one letter keysym has its case pair as the second.
  if (shifted == kNoSymbol) {
    shifted = ToUpper(plain);
    plain = ToLower(plain);
  }
  const bool shift = (state & kX11ShiftMask) != 0;
  const bool lock = (state & kX11LockMask) != 0;
  // With Num Lock, a key whose second keysym is a keypad one gives that second keysym, and Shift
  // swaps back to the first: plain 0xff9c with shifted 0xffb1 gives 0xffb1, which CodePoint turns
  // into '1'.
  if ((state & kX11Mod2Mask) != 0 && IsKeypad(shifted)) return shift ? plain : shifted;
  if (!shift && !lock) return plain;
  if (!shift) return ToUpper(plain);
  // With Shift and Caps Lock both on, a letter stays upper case.
  return lock ? ToUpper(shifted) : shifted;
}
