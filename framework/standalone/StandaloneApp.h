#pragma once

#include "framework/standalone/IPlugAPP.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

// What the standalone entry hands the application: how to make the plug-in,
// where its state file lives by default, and the class names and icon (a PNG
// picture) of its windows.
struct StandaloneEntry {
  std::function<std::unique_ptr<IPlugAPP>()> createPlugin;
  std::function<std::string(IPlugAPP&)> defaultStateFile;
  std::string windowInstance;
  std::string windowClass;
  const unsigned char* iconPng = nullptr;
  size_t iconPngSize = 0;
};

// The standalone program: parses the command line, runs the plug-in as a JACK
// client with its editor in a window of its own (or headless), restores and
// saves its state, and follows a session manager when NSM_URL is set. Returns
// the process's exit code.
int RunStandalone(int argc, char** argv, const StandaloneEntry& entry);
