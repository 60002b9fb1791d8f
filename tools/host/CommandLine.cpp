/*
 * Turns the arguments of vanto-host into a CommandLine. The first argument picks the command, and
 * a loop per command reads the rest through an ArgumentReader that starts just after it. Values
 * are checked as they are read by small converters that throw UsageError naming the option. After
 * the loop, each command checks what it still needs. process, params and editor share one loop, in
 * which the editor options are tried first, and only for editor; UsageText lists the options
 * parsed here.
 */
#include "tools/host/CommandLine.h"

#include <cstdlib>

namespace {

// Walks the arguments after the command; every option takes one value.
class ArgumentReader {
public:
  // The reader keeps a reference to the vector, so the vector must outlive it.
  explicit ArgumentReader(const std::vector<std::string>& arguments) : args(arguments) {}
  bool Done() const { return next >= args.size(); }
  // Take does no bounds check; every loop tests Done before it, and ValueOf does too.
  const std::string& Take() { return args[next++]; }
  // The value is the next argument whatever it is, so in "--out --levels" the file name is
  // "--levels".
  const std::string& ValueOf(const std::string& option) {
    if (Done()) throw UsageError(option + " needs a value");
    return Take();
  }

private:
  const std::vector<std::string>& args;
  // Starts at 1 because args[0] is the command, which ParseCommandLine reads itself.
  size_t next = 1;
};

int ToInt(const std::string& option, const std::string& text, int min, int max) {
  char* end = nullptr;
  // strtol skips leading whitespace and reads base 10. When end reaches the terminator, the whole
  // text was a number, so "12x" is refused; "" is refused by the empty test. Overflow makes strtol
  // return LONG_MAX or LONG_MIN, which the range test refuses.
  long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < min || value > max)
    throw UsageError(option + " takes a whole number from " + std::to_string(min) + " to " +
                     std::to_string(max) + ", not \"" + text + "\"");
  // The cast is exact because value lies within [min, max], both ints.
  return static_cast<int>(value);
}

double ToPositive(const std::string& option, const std::string& text) {
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // !(value > 0.0) refuses 0, negatives and NaN, which fails every comparison.
  if (text.empty() || *end != '\0' || !(value > 0.0))
    throw UsageError(option + " takes a positive number, not \"" + text + "\"");
  return value;
}

// "X,Y[,...]" numbers, then optional modifiers "shift+ctrl+alt+right".
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    // Each comma ends a part and empty parts are kept: "1,,2" gives three parts, "" gives one
    // empty part, and a trailing comma adds an empty last one. With no comma left, npos - start
    // reaches past the end, so substr takes the rest.
    parts.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

float ToCoordinate(const std::string& option, const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The range test also refuses NaN, and a bound of 100000 keeps the float cast finite.
  if (text.empty() || *end != '\0' || !(value >= -100000.0 && value <= 100000.0))
    throw UsageError(option + " takes editor coordinates, not \"" + text + "\"");
  return static_cast<float>(value);
}

uint32_t ToModifiers(const std::string& option, const std::string& text) {
  uint32_t bits = 0;
  size_t start = 0;
  for (;;) {
    const size_t plus = text.find('+', start);
    // Names are split on '+' and matched exactly, so "Shift", or the empty name in "shift++ctrl",
    // is refused; a repeated name only sets its bit again.
    const std::string name = text.substr(start, plus - start);
    if (name == "shift")
      bits |= HeadlessEditorRequest::kShift;
    else if (name == "ctrl")
      bits |= HeadlessEditorRequest::kCtrl;
    else if (name == "alt")
      bits |= HeadlessEditorRequest::kAlt;
    else if (name == "right")
      bits |= HeadlessEditorRequest::kRight;
    else
      throw UsageError(option + ": unknown modifier \"" + name + "\" (shift, ctrl, alt, right)");
    if (plus == std::string::npos) return bits;
    start = plus + 1;
  }
}

// An event option with its value: "N numbers[,MODS]".
EditorEvent ParsePointerEvent(const std::string& option, const std::string& value,
                              EditorEvent::Kind kind, size_t nNumbers, bool takesModifiers) {
  const std::vector<std::string> parts = SplitCommas(value);
  // For a click, nNumbers is 2 and modifiers are allowed, so "10,20" and "10,20,shift+ctrl" pass,
  // while "10" and "10,20,shift,x" are refused.
  const size_t most = nNumbers + (takesModifiers ? 1 : 0);
  if (parts.size() < nNumbers || parts.size() > most)
    throw UsageError(option + " takes " + std::to_string(nNumbers) + " numbers" +
                     (takesModifiers ? " and optional modifiers" : "") + ", not \"" + value + "\"");
  EditorEvent e;
  e.kind = kind;
  // Every caller passes nNumbers of at least 2, so parts[0] and parts[1] exist here; Drag with 4
  // and Wheel with 3 reach their extra indices the same way.
  e.x = ToCoordinate(option, parts[0]);
  e.y = ToCoordinate(option, parts[1]);
  if (kind == EditorEvent::Kind::Drag) {
    e.dx = ToCoordinate(option, parts[2]);
    e.dy = ToCoordinate(option, parts[3]);
  } else if (kind == EditorEvent::Kind::Wheel) {
    e.notches = ToInt(option, parts[2], -100, 100);
  }
  // The modifier text sits at index nNumbers, just past the numbers; for --move, which takes none,
  // a third part was already refused above.
  if (parts.size() > nNumbers) e.modifiers = ToModifiers(option, parts[nNumbers]);
  return e;
}

// True when arg is an editor option, which it then takes with its value.
bool ParseEditorOption(ArgumentReader& reader, const std::string& arg, CommandLine& line) {
  using Kind = EditorEvent::Kind;
  // --scale is not an event; when it is given more than once, the last one wins.
  if (arg == "--scale") {
    const double scale = ToPositive(arg, reader.ValueOf(arg));
    // Together with ToPositive, this keeps the scale above 0 and at most 10.
    if (scale > 10.0) throw UsageError("--scale takes a scale up to 10");
    line.editorScale = static_cast<float>(scale);
    return true;
  }
  // e starts with default fields, so Key, Png and Idle events keep x, y and modifiers at zero.
  EditorEvent e;
  if (arg == "--click")
    e = ParsePointerEvent(arg, reader.ValueOf(arg), Kind::Click, 2, true);
  else if (arg == "--dblclick")
    e = ParsePointerEvent(arg, reader.ValueOf(arg), Kind::DoubleClick, 2, true);
  else if (arg == "--drag")
    e = ParsePointerEvent(arg, reader.ValueOf(arg), Kind::Drag, 4, true);
  else if (arg == "--wheel")
    e = ParsePointerEvent(arg, reader.ValueOf(arg), Kind::Wheel, 3, true);
  else if (arg == "--move")
    e = ParsePointerEvent(arg, reader.ValueOf(arg), Kind::Move, 2, false);
  else if (arg == "--key" || arg == "--png") {
    e.kind = arg == "--key" ? Kind::Key : Kind::Png;
    e.text = reader.ValueOf(arg);
    // A value that is present but empty, as in --key "", is refused like a missing one.
    if (e.text.empty()) throw UsageError(arg + " needs a value");
  } else if (arg == "--idle") {
    e.kind = Kind::Idle;
    // Each idle event takes up to one minute.
    e.milliseconds = ToInt(arg, reader.ValueOf(arg), 0, 60000);
  } else {
    return false;
  }
  // Events keep their command-line order, the order in which RunEditorSession plays them.
  line.editorEvents.push_back(e);
  return true;
}

void ParseProcess(ArgumentReader& reader, CommandLine& line) {
  // Only the editor command accepts event options; for process and params, "--click" falls through
  // to the unknown-argument error.
  const bool editor = line.command == CommandLine::Command::Editor;
  while (!reader.Done()) {
    const std::string arg = reader.Take();
    // A false return means arg was not consumed, so the shared options below are tried next.
    if (editor && ParseEditorOption(reader, arg, line)) continue;
    // The first argument not starting with "--" becomes the plug-in; a second such argument, or
    // any unknown option, is an error. rfind("--", 0) tests only the start of the text.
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
  // These checks run after the loop, so the order of the options on the line does not matter.
  if (line.plugin.empty()) throw UsageError("no plug-in given");
  // params refuses the file and level options, although the shared loop accepted them.
  if (line.command == CommandLine::Command::Params) {
    if (!line.input.empty() || !line.output.empty() || !line.saveState.empty() ||
        !line.loadState.empty() || !line.sideChain.empty() || line.printLevels)
      throw UsageError("params takes only the plug-in and --set");
    return;
  }
  // --in may stand alone, but --out, --sidechain and --levels each need it.
  if (!line.output.empty() && line.input.empty()) throw UsageError("--out needs --in");
  if ((!line.sideChain.empty() || line.printLevels) && line.input.empty())
    throw UsageError("--sidechain and --levels need --in");
}

void ParseWindow(ArgumentReader& reader, CommandLine& line) {
  while (!reader.Done()) {
    const std::string arg = reader.Take();
    // window shares --set and --load-state with process; --save-state, --in and the editor events
    // are unknown here.
    if (arg == "--set")
      line.settings.push_back(ParseAssignment(reader.ValueOf(arg)));
    else if (arg == "--load-state")
      line.loadState = reader.ValueOf(arg);
    else if (arg == "--audio")
      line.audio = true;
    else if (arg == "--no-run-loop")
      line.offerRunLoop = false;
    else if (line.plugin.empty() && arg.rfind("--", 0) != 0)
      line.plugin = arg;
    else
      throw UsageError("unknown argument \"" + arg + "\"");
  }
  if (line.plugin.empty()) throw UsageError("no plug-in given");
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  // No arguments, or a help word first, return the default line, whose command is Help; anything
  // after the help word is ignored.
  if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") return line;
  ArgumentReader reader(args);
  const std::string& command = args[0];
  // The command is set before ParseProcess, because that loop branches on it.
  if (command == "process" || command == "params" || command == "editor") {
    line.command = command == "process"  ? CommandLine::Command::Process
                   : command == "params" ? CommandLine::Command::Params
                                         : CommandLine::Command::Editor;
    ParseProcess(reader, line);
  } else if (command == "window") {
    line.command = CommandLine::Command::Window;
    ParseWindow(reader, line);
  } else if (command == "generate") {
    line.command = CommandLine::Command::Generate;
    while (!reader.Done()) {
      const std::string arg = reader.Take();
      // --seconds and --rate only need to be positive, --seed runs from 0 to 2^30 and --channels
      // from 2 to 32; the single argument not starting with "--" is the output file.
      if (arg == "--seconds")
        line.seconds = ToPositive(arg, reader.ValueOf(arg));
      else if (arg == "--rate")
        line.sampleRate = ToPositive(arg, reader.ValueOf(arg));
      else if (arg == "--seed")
        line.seed = static_cast<unsigned>(ToInt(arg, reader.ValueOf(arg), 0, 1 << 30));
      else if (arg == "--channels")
        line.channels = ToInt(arg, reader.ValueOf(arg), 2, 32);
      else if (line.generateTo.empty() && arg.rfind("--", 0) != 0)
        line.generateTo = arg;
      else
        throw UsageError("unknown argument \"" + arg + "\"");
    }
    if (line.generateTo.empty()) throw UsageError("generate needs an output file");
  } else if (command == "levels") {
    // levels takes every remaining argument as a file, even one starting with "--".
    line.command = CommandLine::Command::Levels;
    while (!reader.Done()) line.files.push_back(reader.Take());
    if (line.files.empty()) throw UsageError("levels needs at least one file");
  } else if (command == "compare") {
    line.command = CommandLine::Command::Compare;
    while (!reader.Done()) {
      const std::string arg = reader.Take();
      if (arg == "--tolerance") {
        const std::string& value = reader.ValueOf(arg);
        char* end = nullptr;
        // ToPositive would refuse 0, which is allowed here, so the value is parsed in place; !(>=
        // 0.0) refuses negatives and NaN.
        line.tolerance = std::strtod(value.c_str(), &end);
        if (value.empty() || *end != '\0' || !(line.tolerance >= 0.0))
          throw UsageError("--tolerance takes a number of 0 or more, not \"" + value + "\"");
      } else if (arg.rfind("--", 0) != 0) {
        line.files.push_back(arg);
      } else {
        throw UsageError("unknown argument \"" + arg + "\"");
      }
    }
    if (line.files.size() != 2) throw UsageError("compare needs two files");
  } else {
    throw UsageError("unknown command \"" + command + "\"");
  }
  return line;
}

const char* UsageText() {
  // The raw string keeps its line breaks as written, up to the closing delimiter.
  return R"(Usage:
  vanto-host process PLUGIN [--in FILE [--out FILE] [--sidechain FILE] [--levels]]
                     [--outputs N] [--block N] [--set NAME=VALUE]...
                     [--load-state FILE] [--save-state FILE]
  vanto-host params PLUGIN [--set NAME=VALUE]...
  vanto-host editor PLUGIN [--scale S] [EVENT]... [process options]
  vanto-host window PLUGIN [--set NAME=VALUE]... [--load-state FILE] [--audio]
                    [--no-run-loop]
  vanto-host generate FILE [--seconds S] [--rate HZ] [--seed N] [--channels N]
  vanto-host levels FILE...
  vanto-host compare FILE FILE [--tolerance T]

PLUGIN is a .vst3 bundle, the library inside one, a VST 2.4 library or a
.clap file.
NAME is a parameter name (any case) or index. VALUE is a display text
("MultiChannel", "On") or a plain number ("250", "-6"), or @X for the
normalised value X (CLAP: the position X in the plain range). Settings apply in order, after --load-state.
--outputs picks the output channels (1, or 2 per stereo output bus); the
main input is mono for one output and stereo otherwise; --sidechain feeds the
second input bus. The state file holds the plug-in's state as its interface
hands it over (VST 3 component state, VST 2.4 program chunk, CLAP state).
editor opens the plug-in's editor without a window (through our framework's
headless-editor extension), after --load-state and --set, at scale S (default:
the scale it opens with), plays the events in order, each followed by 20 ms of
idle time, closes the editor, prints every parameter change the plug-in told the
host of ("told INDEX NAME VALUE", VALUE normalised), then processes --in as
process does. Events, at editor coordinates of the unscaled editor:
  --click X,Y[,MODS]        left click (MODS: shift, ctrl, alt, right, joined by +)
  --dblclick X,Y[,MODS]     left double click
  --drag X,Y,DX,DY[,MODS]   press at X,Y, move by DX,DY with the button held, release
  --wheel X,Y,N[,MODS]      N wheel notches over X,Y (positive: away from the user)
  --move X,Y                move the mouse there
  --key KEY                 press and release a key: a character, or Enter, Escape,
                            Tab, Backspace, Delete, Left, Right, Up, Down, Home, End
  --idle MS                 let MS milliseconds pass (tooltips show after 500)
  --png FILE                write the editor's picture as it is now
window opens the plug-in's editor in a window of its own, embedded as a DAW
embeds it (VST 3 on the host's run loop, VST 2.4 on idle calls 25 times a
second, CLAP on the timers and the descriptor it registers), and prints every edit the plug-in reports ("begin I", "perform I
VALUE TEXT", "end I") and every resize it asks for ("resize W H"). With
--audio the test signal is processed meanwhile on an audio thread; with
--no-run-loop a VST 3 editor is offered no run loop. Commands on stdin, one a
line: params, close, open, size, save-state FILE, load-state FILE,
set NAME=VALUE, wait MS, quit. Closing the window ends it too.
generate writes the stereo test signal (tones at 80, 400, 1300, 4500 and
14000 Hz over pink-ish noise), with --channels N followed by N - 2 silent
channels (a silent side chain for hosts that read every input from one file); levels prints, per channel, RMS, peak and the
level of each of those tones, from 0.25 s on.
compare says whether the first file's channels hold the same samples, bit for
bit, as the same channels of the second file (at the same rate and length;
the second file may have more channels), or where they first differ and by how
much at most; with --tolerance T samples at most T apart count as the same.
Its exit status is 1 when they differ.
)";
}
