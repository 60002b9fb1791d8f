#include "tools/host/CommandLine.h"

#include <cstdlib>

namespace {

// Walks the arguments after the command; every option takes one value.
class ArgumentReader {
public:
  explicit ArgumentReader(const std::vector<std::string>& arguments) : args(arguments) {}
  bool Done() const { return next >= args.size(); }
  const std::string& Take() { return args[next++]; }
  const std::string& ValueOf(const std::string& option) {
    if (Done()) throw UsageError(option + " needs a value");
    return Take();
  }

private:
  const std::vector<std::string>& args;
  size_t next = 1;
};

int ToInt(const std::string& option, const std::string& text, int min, int max) {
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < min || value > max)
    throw UsageError(option + " takes a whole number from " + std::to_string(min) + " to " +
                     std::to_string(max) + ", not \"" + text + "\"");
  return static_cast<int>(value);
}

double ToPositive(const std::string& option, const std::string& text) {
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !(value > 0.0))
    throw UsageError(option + " takes a positive number, not \"" + text + "\"");
  return value;
}

void ParseProcess(ArgumentReader& reader, CommandLine& line) {
  while (!reader.Done()) {
    const std::string arg = reader.Take();
    if (arg == "--in")
      line.input = reader.ValueOf(arg);
    else if (arg == "--sidechain")
      line.sideChain = reader.ValueOf(arg);
    else if (arg == "--out")
      line.output = reader.ValueOf(arg);
    else if (arg == "--outputs")
      line.outputs = ToInt(arg, reader.ValueOf(arg), 1, 32);
    else if (arg == "--block")
      line.blockSize = ToInt(arg, reader.ValueOf(arg), 1, 1 << 16);
    else if (arg == "--set")
      line.settings.push_back(ParseAssignment(reader.ValueOf(arg)));
    else if (arg == "--load-state")
      line.loadState = reader.ValueOf(arg);
    else if (arg == "--save-state")
      line.saveState = reader.ValueOf(arg);
    else if (arg == "--levels")
      line.printLevels = true;
    else if (line.plugin.empty() && arg.rfind("--", 0) != 0)
      line.plugin = arg;
    else
      throw UsageError("unknown argument \"" + arg + "\"");
  }
  if (line.plugin.empty()) throw UsageError("no plug-in given");
  if (line.command == CommandLine::Command::Params) {
    if (!line.input.empty() || !line.output.empty() || !line.saveState.empty() ||
        !line.loadState.empty() || !line.sideChain.empty() || line.printLevels)
      throw UsageError("params takes only the plug-in and --set");
    return;
  }
  if (!line.output.empty() && line.input.empty()) throw UsageError("--out needs --in");
  if ((!line.sideChain.empty() || line.printLevels) && line.input.empty())
    throw UsageError("--sidechain and --levels need --in");
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") return line;
  ArgumentReader reader(args);
  const std::string& command = args[0];
  if (command == "process" || command == "params") {
    line.command =
        command == "process" ? CommandLine::Command::Process : CommandLine::Command::Params;
    ParseProcess(reader, line);
  } else if (command == "generate") {
    line.command = CommandLine::Command::Generate;
    while (!reader.Done()) {
      const std::string arg = reader.Take();
      if (arg == "--seconds")
        line.seconds = ToPositive(arg, reader.ValueOf(arg));
      else if (arg == "--rate")
        line.sampleRate = ToPositive(arg, reader.ValueOf(arg));
      else if (arg == "--seed")
        line.seed = static_cast<unsigned>(ToInt(arg, reader.ValueOf(arg), 0, 1 << 30));
      else if (line.generateTo.empty() && arg.rfind("--", 0) != 0)
        line.generateTo = arg;
      else
        throw UsageError("unknown argument \"" + arg + "\"");
    }
    if (line.generateTo.empty()) throw UsageError("generate needs an output file");
  } else if (command == "levels") {
    line.command = CommandLine::Command::Levels;
    while (!reader.Done()) line.files.push_back(reader.Take());
    if (line.files.empty()) throw UsageError("levels needs at least one file");
  } else {
    throw UsageError("unknown command \"" + command + "\"");
  }
  return line;
}

const char* UsageText() {
  return R"(Usage:
  vanto-host process PLUGIN [--in FILE [--out FILE] [--sidechain FILE] [--levels]]
                     [--outputs N] [--block N] [--set NAME=VALUE]...
                     [--load-state FILE] [--save-state FILE]
  vanto-host params PLUGIN [--set NAME=VALUE]...
  vanto-host generate FILE [--seconds S] [--rate HZ] [--seed N]
  vanto-host levels FILE...

PLUGIN is a .vst3 bundle, the library inside one, or a VST 2.4 library.
NAME is a parameter name (any case) or index. VALUE is a display text
("MultiChannel", "On") or a plain number ("250", "-6"), or @X for the
normalised value X. Settings apply in order, after --load-state.
--outputs picks the output channels (1, or 2 per stereo output bus); the
main input is mono for one output and stereo otherwise; --sidechain feeds the
second input bus. The state file holds the plug-in's state as its interface
hands it over (VST 3 component state, VST 2.4 program chunk).
generate writes the stereo test signal (tones at 80, 400, 1300, 4500 and
14000 Hz over pink-ish noise); levels prints, per channel, RMS, peak and the
level of each of those tones, from 0.25 s on.
)";
}
