#pragma once

#include "support/ScopedEnvVar.h"
#include "support/ScopedTempFolder.h"

#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>

// Switches the process to a locale whose decimal separator is a comma (German)
// and puts the "C" locale back afterwards. On Linux the locale is compiled from
// the system's locale sources into a temporary folder; the Windows runtime
// library has it built in. Available() is false when it cannot be had.
class CommaLocale {
public:
  CommaLocale() {
#if defined(_WIN32)
    const char* name = "German_Germany.1252";
#else
    const std::string target = folder.str() + "/de_DE.UTF-8";
    const std::string command = "localedef -i de_DE -f UTF-8 '" + target + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return;
    locPath = std::make_unique<ScopedEnvVar>("LOCPATH", folder.str());
    const char* name = "de_DE.UTF-8";
#endif
    available =
        std::setlocale(LC_ALL, name) != nullptr && std::localeconv()->decimal_point[0] == ',';
  }
  ~CommaLocale() {
    std::setlocale(LC_ALL, "C");
  }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  bool Available() const {
    return available;
  }

private:
  ScopedTempFolder folder;
  std::unique_ptr<ScopedEnvVar> locPath;
  bool available = false;
};
