#pragma once

// The mouse buttons held over an editor's window (1 left, any other right):
// a drag starts with the first button pressed, takes in any other pressed
// during it, and ends with the last one released.
class HeldButtons {
public:
  // Whether this press starts a drag (no button was held).
  bool Press(int button) {
    const bool first = !Any();
    Held(button) = true;
    return first;
  }
  // Whether this release ends the drag (the button was held, no other is).
  bool Release(int button) {
    bool& held = Held(button);
    if (!held) return false;
    held = false;
    return !Any();
  }
  bool Any() const { return left || right; }
  void Clear() { left = right = false; }

  bool left = false;
  bool right = false;

private:
  bool& Held(int button) { return button == 1 ? left : right; }
};
