#pragma once

#include <cstring>

// Keys that type no text but that the editor's own controls act on.
enum class KeyCode {
  None,
  Backspace,
  Tab,
  Enter,
  Escape,
  Delete,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
};

// One key press or release as the window system reports it: the typed
// character as zero-terminated UTF-8 text (empty for keys that type nothing),
// the key when it is one of the editing keys, and the modifiers held.
struct IKeyPress {
  char utf8[5] = {};
  KeyCode key = KeyCode::None;
  bool S = false; // Shift
  bool C = false; // Ctrl
  bool A = false; // Alt

  IKeyPress() = default;
  // text: at most four bytes of UTF-8 are kept.
  explicit IKeyPress(const char* text, KeyCode code = KeyCode::None, bool shift = false,
                     bool ctrl = false, bool alt = false)
      : key(code), S(shift), C(ctrl), A(alt) {
    if (text != nullptr) std::strncpy(utf8, text, sizeof(utf8) - 1);
  }
  explicit IKeyPress(KeyCode code, bool shift = false, bool ctrl = false, bool alt = false)
      : key(code), S(shift), C(ctrl), A(alt) {}
};
