#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// The standalone program's command line.
struct AppOptions {
  // Ports our main inputs are connected from and our main outputs to, left
  // then right (one port given on the command line stands for both).
  std::vector<std::string> connectIn;
  std::vector<std::string> connectOut;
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
