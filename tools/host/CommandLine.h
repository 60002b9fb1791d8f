#pragma once

#include "tools/host/HostError.h"
#include "tools/host/ParameterAssignment.h"

#include <string>
#include <vector>

// A command line that does not follow the usage.
class UsageError : public HostError {
public:
  using HostError::HostError;
};

// The parsed command line of vanto-host.
struct CommandLine {
  enum class Command { Process, Params, Generate, Levels, Help };
  Command command = Command::Help;

  std::string plugin;                         // process, params
  std::string input, sideChain, output;       // process
  std::string loadState, saveState;           // process
  int outputs = 2;                            // process
  int blockSize = 512;                        // process
  bool printLevels = false;                   // process
  std::vector<ParameterAssignment> settings;  // process, params
  std::string generateTo;                     // generate
  double seconds = 4.0, sampleRate = 48000.0; // generate
  unsigned seed = 1;                          // generate
  std::vector<std::string> files;             // levels
};

// Throws UsageError naming what is wrong.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

const char* UsageText();
