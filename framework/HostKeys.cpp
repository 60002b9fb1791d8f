/*
 * Translates keys between the host interfaces' virtual key codes, modifier bits and characters and
 * the editor's IKeyPress, in both directions. Editing keys go by code, and other keys go by their
 * character as UTF-8. Space maps to a virtual key of its own in both directions.
 */
#include "framework/HostKeys.h"

namespace {

KeyCode EditingKey(int virtualKey) {
  switch (virtualKey) {
  case kHostKeyBack:
    return KeyCode::Backspace;
  case kHostKeyTab:
    return KeyCode::Tab;
  case kHostKeyReturn:
  // Return and the keypad's Enter both become Enter; HostVirtualKeyOf tells them apart again
  // through keypadEnter.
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
  // These are the ASCII control codes for backspace, tab, carriage return, escape and delete.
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

int HostVirtualKeyOf(KeyCode key, bool keypadEnter) {
  switch (key) {
  case KeyCode::Backspace:
    return kHostKeyBack;
  case KeyCode::Tab:
    return kHostKeyTab;
  case KeyCode::Enter:
    return keypadEnter ? kHostKeyEnter : kHostKeyReturn;
  case KeyCode::Escape:
    return kHostKeyEscape;
  case KeyCode::End:
    return kHostKeyEnd;
  case KeyCode::Home:
    return kHostKeyHome;
  case KeyCode::Left:
    return kHostKeyLeft;
  case KeyCode::Up:
    return kHostKeyUp;
  case KeyCode::Right:
    return kHostKeyRight;
  case KeyCode::Down:
    return kHostKeyDown;
  case KeyCode::Delete:
    return kHostKeyDelete;
  default:
    return 0;
  }
}

// Names for printing; a key without one gets the empty string.
const char* KeyName(KeyCode key) {
  switch (key) {
  case KeyCode::Backspace:
    return "BackSpace";
  case KeyCode::Tab:
    return "Tab";
  case KeyCode::Enter:
    return "Return";
  case KeyCode::Escape:
    return "Escape";
  case KeyCode::End:
    return "End";
  case KeyCode::Home:
    return "Home";
  case KeyCode::Left:
    return "Left";
  case KeyCode::Up:
    return "Up";
  case KeyCode::Right:
    return "Right";
  case KeyCode::Down:
    return "Down";
  case KeyCode::Delete:
    return "Delete";
  default:
    return "";
  }
}

// Decodes one UTF-8 character of one to three bytes. For example, "é" is 0xC3 0xA9: (0x03 << 6) |
// 0x29 gives 0xE9. A four-byte lead byte or a stray continuation byte gives 0.
uint32_t CodePointOf(const char* utf8) {
  const auto* s = reinterpret_cast<const unsigned char*>(utf8);
  if (s[0] < 0x80) return s[0];
  if ((s[0] & 0xe0) == 0xc0) return ((s[0] & 0x1fu) << 6) | (s[1] & 0x3fu);
  if ((s[0] & 0xf0) == 0xe0) return ((s[0] & 0x0fu) << 12) | ((s[1] & 0x3fu) << 6) | (s[2] & 0x3fu);
  return 0;
}

} // namespace

HostKeyEvent HostKeyFromKeyPress(const IKeyPress& press, bool down, bool keypadEnter) {
  HostKeyEvent key;
  key.down = down;
  key.modifiers =
      (press.S ? kHostModShift : 0) | (press.A ? kHostModAlt : 0) | (press.C ? kHostModCtrl : 0);
  if (press.key != KeyCode::None) {
    key.virtualKey = HostVirtualKeyOf(press.key, keypadEnter);
    key.name = KeyName(press.key);
    return key;
  }
  key.character = CodePointOf(press.utf8);
  // Space keeps its character and also gets the virtual key and the name "space".
  if (key.character == ' ') {
    key.virtualKey = kHostKeySpace;
    key.name = "space";
  } else if (key.character != 0) {
    key.name = press.utf8;
  }
  return key;
}

IKeyPress KeyPressFromHost(uint32_t character, int virtualKey, int modifiers) {
  const bool shift = (modifiers & kHostModShift) != 0;
  const bool ctrl = (modifiers & kHostModCtrl) != 0;
  const bool alt = (modifiers & kHostModAlt) != 0;
  KeyCode code = EditingKey(virtualKey);
  // The virtual key wins; the character is consulted only when the key is not an editing key.
  if (code == KeyCode::None) code = EditingCharacter(character);
  if (code != KeyCode::None) return IKeyPress(code, shift, ctrl, alt);
  // Some hosts send space as the virtual key alone, with no character.
  if (virtualKey == kHostKeySpace && character == 0) character = ' ';
  // Printable characters of the Basic Multilingual Plane, as UTF-8.
  char text[4] = {};
  // Control characters, 0x7f to 0x9f, surrogates and anything above 0xFFFF leave text all zero,
  // giving an empty key press. At most three bytes are written, so text[3] stays 0.
  if (character >= 0x20 && character < 0x7f) {
    text[0] = static_cast<char>(character);
  } else if (character >= 0xa0 && character < 0x800) {
    // 0xE9 becomes 0xC0 | 0x03 = 0xC3 and 0x80 | 0x29 = 0xA9.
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
