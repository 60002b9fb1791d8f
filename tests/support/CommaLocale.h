#pragma once

#include "support/ScopedEnvVar.h"
#include "support/ScopedTempFolder.h"

#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>

// Switches the process to a locale whose decimal separator is a comma (German),
// compiled from the system's locale sources into a temporary folder, and puts
// the "C" locale back afterwards. Available() is false when the system has no
// locale sources or compiler.
class CommaLocale {
public:
  CommaLocale() {
    const std::string target = folder.str() + "/de_DE.UTF-8";
    const std::string command = "localedef -i de_DE -f UTF-8 '" + target + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return;
    locPath = std::make_unique<ScopedEnvVar>("LOCPATH", folder.str());
    available = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr &&
                std::localeconv()->decimal_point[0] == ',';
  }
  ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  bool Available() const { return available; }

private:
  ScopedTempFolder folder;
  std::unique_ptr<ScopedEnvVar> locPath;
  bool available = false;
};
