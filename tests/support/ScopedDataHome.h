#pragma once

#include "support/ScopedTempFolder.h"

#include <filesystem>
#include <memory>
#include <string>

// A fresh temporary folder that stands in for the user's local
// application-data folder while the object lives, so that the plug-in's data
// folder is made below it. Linux: $XDG_DATA_HOME names it. Windows: the
// user's "Local AppData" shell folder in the registry names it (the known
// folder Windows gives the plug-in is read from there); the previous entry is
// put back afterwards.
class ScopedDataHome {
public:
  // subfolder (UTF-8): the data home is that folder, made inside the
  // temporary one (a name with non-ASCII characters, say).
  explicit ScopedDataHome(const std::string& subfolder = {});
  ~ScopedDataHome();
  ScopedDataHome(const ScopedDataHome&) = delete;
  ScopedDataHome& operator=(const ScopedDataHome&) = delete;

  const std::filesystem::path& path() const { return home; }
  // In UTF-8, as the plug-in takes paths.
  std::string str() const { return Utf8(home); }

private:
  struct Previous;
  ScopedTempFolder folder;
  std::filesystem::path home;
  std::unique_ptr<Previous> previous;
};
