#pragma once

#include "framework/graphics/IKeyPress.h"

#include <cstdint>
#include <string>

// Keys that a host forwards to the editor (VST 3 onKeyDown/onKeyUp, VST 2.4
// effEditKeyDown/effEditKeyUp): the typed character, the host's virtual key
// code for keys that type none, and the host's modifier bits. Both interfaces
// number these alike.
enum HostVirtualKey : int {
  kHostKeyBack = 1,
  kHostKeyTab = 2,
  kHostKeyReturn = 4,
  kHostKeyEscape = 6,
  kHostKeySpace = 7,
  kHostKeyEnd = 9,
  kHostKeyHome = 10,
  kHostKeyLeft = 11,
  kHostKeyUp = 12,
  kHostKeyRight = 13,
  kHostKeyDown = 14,
  kHostKeyEnter = 19,
  kHostKeyDelete = 22,
};

enum HostKeyModifier : int {
  kHostModShift = 1 << 0,
  kHostModAlt = 1 << 1,
  kHostModCtrl = 1 << 2, // the "command" bit, Ctrl off the Mac
};

// The editor's key press for a host's key; empty when the key is neither a
// printable character nor an editing key.
IKeyPress KeyPressFromHost(uint32_t character, int virtualKey, int modifiers);

// A key as a host passes it to a plug-in's editor: the typed character (0
// for none), the interfaces' virtual key code (0 for none) and modifier bits,
// and a name to print ("q", "space", "Return").
struct HostKeyEvent {
  bool down = true;
  uint32_t character = 0;
  int virtualKey = 0;
  int modifiers = 0;
  std::string name;
};

// The host's key for a key press its window received (the reverse of
// KeyPressFromHost); keypadEnter tells the keypad's Enter from Return. An
// empty name for keys that neither type a character nor are editing keys.
HostKeyEvent HostKeyFromKeyPress(const IKeyPress& press, bool down, bool keypadEnter = false);
