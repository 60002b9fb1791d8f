#pragma once

#include "tools/host/PluginHost.h"

#include <cstdint>
#include <string>
#include <vector>

// One step of an editor session, at editor coordinates (the design size,
// whatever the scale).
struct EditorEvent {
  enum class Kind { Click, DoubleClick, Drag, Wheel, Move, Key, Idle, Png };
  Kind kind = Kind::Click;
  float x = 0.0f, y = 0.0f;
  float dx = 0.0f, dy = 0.0f; // Drag: how far the mouse moves with the button held
  int notches = 0;            // Wheel: positive away from the user
  int milliseconds = 0;       // Idle
  uint32_t modifiers = 0;     // HeadlessEditorRequest modifier bits besides the left button
  std::string text;           // Key: the key (at the mouse's position); Png: the file
};

// Opens the plug-in's editor without a window at a draw scale (0: the scale
// the editor opens with), plays the events in order, each followed by one idle
// tick of 20 ms as a host's run loop would give, and closes the editor.
// Throws HostError when the plug-in refuses a request.
void RunEditorSession(PluginHost& host, float scale, const std::vector<EditorEvent>& events);
