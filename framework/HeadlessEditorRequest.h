#pragma once

#include <cstdint>

// The record of our framework's headless-editor extension, the same through
// every binary interface (see HeadlessEditor.h). It holds plain values only,
// so a host that loads the plug-in as a library fills it without any of the
// plug-in's code. A record whose size, magic or version does not match, or
// whose values are out of range, is refused with nothing done.
struct HeadlessEditorRequest {
  static constexpr uint32_t kMagic = 0x56414E45; // "VANE"
  static constexpr uint32_t kVersion = 1;

  enum Op : int32_t {
    kOpen = 1,        // opens the editor without a window; scale > 0 sets the draw scale
    kClose = 2,       // closes it
    kMouseDown = 3,   // x, y, modifiers
    kMouseUp = 4,     // x, y, modifiers
    kMouseDrag = 5,   // x, y (the new position), dx, dy (the move), modifiers
    kDoubleClick = 6, // x, y, modifiers: the second press of a double click
    kMouseWheel = 7,  // x, y, modifiers, notches (positive: away from the user)
    kMouseMove = 8,   // x, y with no button held
    kMouseOut = 9,    // the mouse left the editor
    kKeyDown = 10,    // x, y, key
    kKeyUp = 11,      // x, y, key
    kIdle = 12,       // lets milliseconds of time pass: idle ticks and editor frames
    kRenderPng = 13,  // brings the picture up to date and writes it to path
  };

  // Modifier bits.
  enum Modifier : uint32_t {
    kLeft = 1u,
    kRight = 2u,
    kShift = 4u,
    kCtrl = 8u,
    kAlt = 16u,
  };

  static constexpr int kKeySize = 16;
  static constexpr int kMaxPathLength = 4096;

  uint32_t size = sizeof(HeadlessEditorRequest);
  uint32_t magic = kMagic;
  uint32_t version = kVersion;
  int32_t op = 0;
  float scale = 0.0f;       // kOpen
  float x = 0.0f, y = 0.0f; // editor coordinates (design units)
  float dx = 0.0f, dy = 0.0f;
  uint32_t modifiers = 0;
  int32_t notches = 0;      // kMouseWheel
  int32_t milliseconds = 0; // kIdle, 0 to 60000
  // kKeyDown, kKeyUp: the typed character as UTF-8 (at most 4 bytes), or the
  // name of a key that types nothing: "Enter", "Escape", "Tab", "Backspace",
  // "Delete", "Left", "Right", "Up", "Down", "Home", "End". Zero-terminated.
  char key[kKeySize] = {};
  const char* path = nullptr; // kRenderPng: the file to write
};
