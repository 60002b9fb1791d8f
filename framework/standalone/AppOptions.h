#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// The standalone program's command line.
struct AppOptions {
  std::vector<std::string> connectIn;  // ports our inputs are connected from, in order
  std::vector<std::string> connectOut; // ports our outputs are connected to, in order
  bool gui = true;
  bool help = false;
  std::string stateFile;  // "" for the default in the plug-in's data folder
  std::string clientName; // "" for the plug-in's name
};

class AppUsageError : public std::runtime_error {
public:
  explicit AppUsageError(const std::string& message) : std::runtime_error(message) {}
};

// Parses the arguments after the program name; throws AppUsageError.
AppOptions ParseAppOptions(const std::vector<std::string>& args);

// The --help text for a program of this name.
std::string AppUsageText(const std::string& program);
