/*
 * Turns the program's argument list into AppOptions and supplies the --help text. ParseAppOptions
 * walks the arguments once. It splits the "--name=value" form, otherwise takes a value from the
 * next argument, and hands port lists to SplitPorts, which returns exactly two ports or throws.
 * Every wrong input ends in an AppUsageError with a message, so no half-parsed options are
 * returned.
 */
#include "framework/standalone/AppOptions.h"

namespace {

// "PORT" or "PORT,PORT": the ports for our left and right channel; one port
// serves both.
std::vector<std::string> SplitPorts(const std::string& option, const std::string& list) {
  std::vector<std::string> ports;
  size_t start = 0;
  while (true) {
    const size_t comma = list.find(',', start);
    // When no comma is left, comma is npos and substr takes the rest: for "a,b" the loop yields
    // "a" (length 1), then "b" from position 2.
    const std::string port = list.substr(start, comma == std::string::npos ? comma : comma - start);
    // An empty list, a leading or trailing comma, or ",," all end here; for example, "a," fails on
    // its second, empty piece.
    if (port.empty()) throw AppUsageError(option + " takes PORT[,PORT]: an empty port name");
    ports.push_back(port);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (ports.size() > 2)
    throw AppUsageError(option + " takes PORT[,PORT]: " + std::to_string(ports.size()) +
                        " ports given, one or two are taken");
  // One port stands for both channels: "x" becomes {"x", "x"}, so callers can always index 0 and
  // 1.
  if (ports.size() == 1) ports.push_back(ports.front());
  return ports;
}

} // namespace

AppOptions ParseAppOptions(const std::vector<std::string>& args) {
  AppOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // "--name=value" and "--name value" both work.
    std::string name = arg;
    std::string value;
    bool hasValue = false;
    // Only arguments starting with "--" are split, and only at the first '='. So "-h=1" stays
    // whole and is rejected as unknown, while "--state=a=b" gives the value "a=b".
    if (const size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      hasValue = true;
    }
    const auto takeValue = [&]() -> std::string {
      if (hasValue) return value;
      if (i + 1 >= args.size()) throw AppUsageError(name + " needs a value");
      // The next argument is taken as the value whatever it looks like: "--state --no-gui" names
      // the file "--no-gui".
      return args[++i];
    };
    if (name == "--help" || name == "-h") {
      options.help = true;
    } else if (name == "--no-gui") {
      options.gui = false;
    } else if (name == "--connect-in") {
      options.connectIn = SplitPorts(name, takeValue());
    } else if (name == "--connect-out") {
      options.connectOut = SplitPorts(name, takeValue());
    } else if (name == "--state") {
      options.stateFile = takeValue();
      // An explicit empty value such as "--state=" also reaches this check.
      if (options.stateFile.empty()) throw AppUsageError("--state needs a file name");
    } else if (name == "--client-name") {
      options.clientName = takeValue();
      if (options.clientName.empty()) throw AppUsageError("--client-name needs a name");
    } else {
      throw AppUsageError("unknown option " + arg);
    }
    // This is checked after the branch, so "--help=x" still fails even though help was already
    // set.
    if ((name == "--help" || name == "-h" || name == "--no-gui") && hasValue)
      throw AppUsageError(name + " takes no value");
  }
  return options;
}

std::string AppUsageText(const std::string& program) {
  return "Usage: " + program + R"( [OPTION]...
The monitor as a JACK application: a JACK client with the ports in_L, in_R,
sc_L, sc_R (side chain) and the output pairs out_1-2_L .. out_9-10_R, and the
editor in a window of its own. Closing the window ends the program.

  --connect-in PORT[,PORT]  connect in_L, in_R from these ports (e.g. a
                            player's outputs); one port feeds both
  --connect-out PORT[,PORT] connect out_1-2_L, out_1-2_R to these ports (e.g.
                            system:playback_1,system:playback_2); one port
                            takes both
  --no-gui                  no window; runs until SIGINT or SIGTERM
  --state FILE              the settings file, saved on exit and restored on
                            start (default: standalone.state in the plug-in's
                            data folder)
  --client-name NAME        the JACK client name (default: VANTOnogpu)
  --help                    this text

By default nothing is connected. A damaged settings file is set aside and the
program starts with the default settings; a symbolic link is followed, a path
that is no regular file is refused, and so is a file another program uses.
Under a session manager (NSM_URL set) the session decides the client name and
the folder of the settings, and only its "save" writes them.
Exit status: 0 after a normal end, 1 when JACK, the settings file or the
window cannot be used or the server went away, 2 for a wrong command line or
a settings path that is no regular file.
)";
}
