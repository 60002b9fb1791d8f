// How the X11 window's raw input becomes the editor's: keysyms into typed
// characters and editing keys, the core keyboard rules for Shift, Caps Lock and
// Num Lock, double clicks by time and distance, and wheel buttons.

#include "framework/DoubleClickDetector.h"
#include "framework/x11/X11EditorWindow.h"
#include "framework/x11/X11Keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(X11Keys, KeysymsTypeTheirCharactersOrNameTheirEditingKey) {
  struct Case {
    uint32_t keysym;
    uint16_t state;
    const char* text;
    KeyCode key;
    bool shift, ctrl, alt;
  };
  const Case cases[] = {
      {'q', 0, "q", KeyCode::None, false, false, false},
      {'Q', kX11ShiftMask, "Q", KeyCode::None, true, false, false},
      {'5', kX11ControlMask, "5", KeyCode::None, false, true, false},
      {'.', kX11Mod1Mask, ".", KeyCode::None, false, false, true},
      {0xe9, 0, "\xc3\xa9", KeyCode::None, false, false, false},           // e acute, Latin-1
      {0x010020ac, 0, "\xe2\x82\xac", KeyCode::None, false, false, false}, // euro, Unicode keysym
      {0xffb7, kX11Mod2Mask, "7", KeyCode::None, false, false, false},     // keypad 7
      {0xffae, 0, ".", KeyCode::None, false, false, false},                // keypad decimal
      {0xffad, 0, "-", KeyCode::None, false, false, false},                // keypad minus
      {0xff0d, 0, "", KeyCode::Enter, false, false, false},
      {0xff8d, 0, "", KeyCode::Enter, false, false, false}, // keypad Enter
      {0xff08, 0, "", KeyCode::Backspace, false, false, false},
      {0xffff, 0, "", KeyCode::Delete, false, false, false},
      {0xff1b, 0, "", KeyCode::Escape, false, false, false},
      {0xff51, kX11ShiftMask, "", KeyCode::Left, true, false, false},
      {0xff53, 0, "", KeyCode::Right, false, false, false},
      {0xff52, 0, "", KeyCode::Up, false, false, false},
      {0xff54, 0, "", KeyCode::Down, false, false, false},
      {0xff50, 0, "", KeyCode::Home, false, false, false},
      {0xff57, 0, "", KeyCode::End, false, false, false},
      {0xffe1, kX11ShiftMask, "", KeyCode::None, true, false, false}, // Shift itself
      {0xffbe, 0, "", KeyCode::None, false, false, false},            // F1
  };
  for (const Case& c : cases) {
    const IKeyPress press = KeyPressFromKeysym(c.keysym, c.state);
    EXPECT_STREQ(press.utf8, c.text) << std::hex << c.keysym;
    EXPECT_EQ(press.key, c.key) << std::hex << c.keysym;
    EXPECT_EQ(press.S, c.shift) << std::hex << c.keysym;
    EXPECT_EQ(press.C, c.ctrl) << std::hex << c.keysym;
    EXPECT_EQ(press.A, c.alt) << std::hex << c.keysym;
  }
}

TEST(X11Keys, TheCoreRulesChooseBetweenAKeysTwoKeysyms) {
  constexpr uint32_t kNoSymbol = 0;
  struct Case {
    uint32_t plain, shifted;
    uint16_t state;
    uint32_t chosen;
  };
  const Case cases[] = {
      {'a', kNoSymbol, 0, 'a'},
      {'a', kNoSymbol, kX11ShiftMask, 'A'}, // a letter key lists one keysym
      {'a', 'A', kX11LockMask, 'A'},
      {'a', 'A', kX11ShiftMask | kX11LockMask, 'A'},
      {'1', '!', kX11LockMask, '1'}, // Caps Lock leaves digits alone
      {'1', '!', kX11ShiftMask, '!'},
      {0xe9, 0xc9, kX11LockMask, 0xc9},                       // Latin-1 letters have cases too
      {0xff95, 0xffb7, kX11Mod2Mask, 0xffb7},                 // keypad with Num Lock
      {0xff95, 0xffb7, 0, 0xff95},                            // and without
      {0xff95, 0xffb7, kX11Mod2Mask | kX11ShiftMask, 0xff95}, // Shift undoes Num Lock
  };
  for (const Case& c : cases)
    EXPECT_EQ(X11KeyboardMap::ChooseKeysym(c.plain, c.shifted, c.state), c.chosen)
        << std::hex << c.plain << " state " << c.state;
}

TEST(DoubleClickDetector, TheSecondPressNearAndSoonIsADoubleClick) {
  struct Press {
    int button;
    uint32_t time;
    int x, y;
    bool isDouble;
  };
  const Press presses[] = {
      {1, 1000, 10, 10, false},      {1, 1300, 12, 13, true},  // near and soon
      {1, 1400, 12, 13, false},                                // a third starts over
      {1, 2000, 10, 10, false},      {1, 2401, 10, 10, false}, // too late
      {1, 3000, 10, 10, false},      {1, 3100, 15, 10, false}, // too far
      {1, 4000, 10, 10, false},      {3, 4100, 10, 10, false}, // another button
      {1, 0xfffffff0u, 0, 0, false}, {1, 0x40u, 0, 0, true},   // across the clock's wrap
  };
  DoubleClickDetector detector;
  for (const Press& p : presses)
    EXPECT_EQ(detector.Press(p.button, p.time, p.x, p.y), p.isDouble) << p.time;
}

TEST(X11EditorWindow, WheelButtonsAreWholeNotchesUpOrDown) {
  const int expected[] = {0, 0, 0, 0, 1, -1, -1, 1, 0};
  for (int button = 0; button <= 8; ++button)
    EXPECT_EQ(X11EditorWindow::WheelNotches(button), expected[button]) << button;
}

} // namespace
