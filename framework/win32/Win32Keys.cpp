/*
 * Turns Windows key messages into the host interfaces' key events. HostKeyFromKeyMessage reads the
 * modifiers from the key state and maps the virtual key to an editing key with
 * HostVirtualKeyFromWin32. For keys without one, and for Space, it asks the keyboard layout for
 * the typed character, then builds the event through KeyPressFromHost and HostKeyFromKeyPress.
 */
#include "framework/win32/Win32Keys.h"

#include <windows.h>

namespace {

constexpr uint32_t kExtendedKeyFlag = 1u << 24;
constexpr uint32_t kScanCodeMask = 0xff0000u;

} // namespace

int HostVirtualKeyFromWin32(unsigned virtualKey, bool extended) {
  switch (virtualKey) {
  case VK_BACK:
    return kHostKeyBack;
  case VK_TAB:
    return kHostKeyTab;
  case VK_RETURN:
    // Both keys send VK_RETURN; only the extended flag tells the keypad's Enter from the main
    // Return.
    return extended ? kHostKeyEnter : kHostKeyReturn;
  case VK_ESCAPE:
    return kHostKeyEscape;
  case VK_SPACE:
    return kHostKeySpace;
  case VK_END:
    return kHostKeyEnd;
  case VK_HOME:
    return kHostKeyHome;
  case VK_LEFT:
    return kHostKeyLeft;
  case VK_UP:
    return kHostKeyUp;
  case VK_RIGHT:
    return kHostKeyRight;
  case VK_DOWN:
    return kHostKeyDown;
  case VK_DELETE:
    return kHostKeyDelete;
  default:
    // 0 means no editing key, and the caller then looks up a typed character instead.
    return 0;
  }
}

bool IsNonCharacterEditingKey(unsigned virtualKey) {
  switch (virtualKey) {
  case VK_END:
  case VK_HOME:
  case VK_LEFT:
  case VK_UP:
  case VK_RIGHT:
  case VK_DOWN:
  case VK_DELETE:
    return true;
  default:
    return false;
  }
}

int HostModifiersOfMessage() {
  // GetKeyState is negative while the key is down, as of the message being handled rather than the
  // hardware now.
  return (GetKeyState(VK_SHIFT) < 0 ? kHostModShift : 0) |
         (GetKeyState(VK_CONTROL) < 0 ? kHostModCtrl : 0) |
         (GetKeyState(VK_MENU) < 0 ? kHostModAlt : 0);
}

HostKeyEvent HostKeyFromKeyMessage(unsigned virtualKey, uint32_t lParam, bool down) {
  const int modifiers = HostModifiersOfMessage();
  const bool extended = (lParam & kExtendedKeyFlag) != 0;
  const int hostKey = HostVirtualKeyFromWin32(virtualKey, extended);
  uint32_t character = 0;
  // Space is both an editing key and a character, so its character is looked up as well.
  if (hostKey == 0 || hostKey == kHostKeySpace) {
    // The character of the key with Shift and Caps Lock alone, as a keysym
    // names it: Ctrl and Alt would make control characters or none.
    BYTE state[256] = {};
    if (GetKeyboardState(state)) {
      // Both the generic and the left and right entries are cleared, since the layout may read
      // either.
      state[VK_CONTROL] = state[VK_LCONTROL] = state[VK_RCONTROL] = 0;
      state[VK_MENU] = state[VK_LMENU] = state[VK_RMENU] = 0;
      wchar_t typed[4] = {};
      // Flag 4: the keyboard's dead-key state stays as it is.
      const UINT scanCode = (lParam & kScanCodeMask) >> 16;
      // Only a result of exactly one unit is kept: 0 (no character), a negative result (a dead
      // key) or several units leave character at 0.
      if (ToUnicode(virtualKey, scanCode, state, typed, 4, 4) == 1) character = typed[0];
    }
  }
  // The last argument is true only for the keypad's Enter.
  return HostKeyFromKeyPress(KeyPressFromHost(character, hostKey, modifiers), down,
                             hostKey == kHostKeyEnter);
}
