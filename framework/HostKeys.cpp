#include "framework/HostKeys.h"

namespace {

KeyCode EditingKey(int virtualKey) {
  switch (virtualKey) {
  case kHostKeyBack:
    return KeyCode::Backspace;
  case kHostKeyTab:
    return KeyCode::Tab;
  case kHostKeyReturn:
  case kHostKeyEnter:
    return KeyCode::Enter;
  case kHostKeyEscape:
    return KeyCode::Escape;
  case kHostKeyEnd:
    return KeyCode::End;
  case kHostKeyHome:
    return KeyCode::Home;
  case kHostKeyLeft:
    return KeyCode::Left;
  case kHostKeyUp:
    return KeyCode::Up;
  case kHostKeyRight:
    return KeyCode::Right;
  case kHostKeyDown:
    return KeyCode::Down;
  case kHostKeyDelete:
    return KeyCode::Delete;
  default:
    return KeyCode::None;
  }
}

// Control characters some hosts pass as the character instead of a key code.
KeyCode EditingCharacter(uint32_t character) {
  switch (character) {
  case 8:
    return KeyCode::Backspace;
  case 9:
    return KeyCode::Tab;
  case 13:
    return KeyCode::Enter;
  case 27:
    return KeyCode::Escape;
  case 127:
    return KeyCode::Delete;
  default:
    return KeyCode::None;
  }
}

} // namespace

IKeyPress KeyPressFromHost(uint32_t character, int virtualKey, int modifiers) {
  const bool shift = (modifiers & kHostModShift) != 0;
  const bool ctrl = (modifiers & kHostModCtrl) != 0;
  const bool alt = (modifiers & kHostModAlt) != 0;
  KeyCode code = EditingKey(virtualKey);
  if (code == KeyCode::None) code = EditingCharacter(character);
  if (code != KeyCode::None) return IKeyPress(code, shift, ctrl, alt);
  if (virtualKey == kHostKeySpace && character == 0) character = ' ';
  // Printable characters of the Basic Multilingual Plane, as UTF-8.
  char text[4] = {};
  if (character >= 0x20 && character < 0x7f) {
    text[0] = static_cast<char>(character);
  } else if (character >= 0xa0 && character < 0x800) {
    text[0] = static_cast<char>(0xc0 | (character >> 6));
    text[1] = static_cast<char>(0x80 | (character & 0x3f));
  } else if (character >= 0x800 && character < 0x10000 &&
             !(character >= 0xd800 && character < 0xe000)) {
    text[0] = static_cast<char>(0xe0 | (character >> 12));
    text[1] = static_cast<char>(0x80 | ((character >> 6) & 0x3f));
    text[2] = static_cast<char>(0x80 | (character & 0x3f));
  }
  return IKeyPress(text, KeyCode::None, shift, ctrl, alt);
}
