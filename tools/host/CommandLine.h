#pragma once

#include "tools/host/EditorSession.h"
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
  enum class Command { Process, Params, Editor, Window, Generate, Levels, Compare, Help };
  Command command = Command::Help;

  std::string plugin;                         // process, params, editor, window
  std::string input, sideChain, output;       // process, editor
  std::string loadState, saveState;           // process, editor (window: loadState)
  int outputs = 2;                            // process, editor
  int blockSize = 512;                        // process, editor
  bool printLevels = false;                   // process, editor
  std::vector<ParameterAssignment> settings;  // process, params, editor, window
  float editorScale = 0.0f;                   // editor; 0: the scale the editor opens with
  std::vector<EditorEvent> editorEvents;      // editor
  bool audio = false;                         // window
  bool offerRunLoop = true;                   // window
  std::string generateTo;                     // generate
  double seconds = 4.0, sampleRate = 48000.0; // generate
  unsigned seed = 1;                          // generate
  int channels = 2;                           // generate: 2, or more with silent extra ones
  std::vector<std::string> files;             // levels, compare (two)
  double tolerance = 0.0;                     // compare
};

// Throws UsageError naming what is wrong.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

const char* UsageText();
