#pragma once

#include "framework/standalone/IPlugAPP.h"

#include <functional>
#include <memory>
#include <string>

// What the standalone entry hands the application: how to make the plug-in
// and where its state file lives by default.
struct StandaloneEntry {
  std::function<std::unique_ptr<IPlugAPP>()> createPlugin;
  std::function<std::string(IPlugAPP&)> defaultStateFile;
};

// The standalone program: parses the command line, runs the plug-in as a JACK
// client with its editor in a window of its own (or headless), restores and
// saves its state, and follows a session manager when NSM_URL is set. Returns
// the process's exit code.
int RunStandalone(int argc, char** argv, const StandaloneEntry& entry);
