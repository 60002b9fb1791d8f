#pragma once

#include "tools/host/ParameterAssignment.h"

#include <string>
#include <vector>

struct WindowModeOptions {
  std::string plugin;
  std::string loadState;
  std::vector<ParameterAssignment> settings;
  // Processes the test signal on an audio thread of its own meanwhile, as a
  // playing DAW does, feeding the editor's edits back with the blocks.
  bool audio = false;
  // VST 3: the editor's frame answers the host's run loop (as Ardour's does).
  bool offerRunLoop = true;
};

// The window mode as a command (WindowMode.h; Linux only): returns the
// process's exit code.
int RunWindowMode(const WindowModeOptions& options);
