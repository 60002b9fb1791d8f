#pragma once

#include "framework/HostKeys.h"

#include <cstdint>

// Windows keys in the plug-in interfaces' terms (see HostKeys.h).

// The interfaces' virtual key code of a Windows virtual key (VK_...), 0 for
// keys that have none; extended is the key message's extended-key flag, which
// tells the keypad's Enter from Return.
int HostVirtualKeyFromWin32(unsigned virtualKey, bool extended);

// Whether a Windows virtual key is an editing key that types no character
// (arrows, Home, End, Delete): those reach a window only as key messages,
// while the others also come as characters (WM_CHAR).
bool IsNonCharacterEditingKey(unsigned virtualKey);

// The modifier bits of the interfaces for the Shift, Ctrl and Alt keys held
// as the current message was sent.
int HostModifiersOfMessage();

// The host's key for a key message that a host's window received (WM_KEYDOWN,
// WM_KEYUP and their WM_SYS forms): the character the key types with Shift
// and Caps Lock (not Ctrl or Alt) as the keyboard layout says, or the editing
// key it is. An empty name for keys that are neither (modifiers alone).
HostKeyEvent HostKeyFromKeyMessage(unsigned virtualKey, uint32_t lParam, bool down);
