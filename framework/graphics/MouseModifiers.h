#pragma once

// The modifiers of one mouse event: buttons and keys held while it happened.
struct MouseModifiers {
  bool L = false; // left button
  bool R = false; // right button
  bool S = false; // Shift
  bool C = false; // Ctrl
  bool A = false; // Alt
};
