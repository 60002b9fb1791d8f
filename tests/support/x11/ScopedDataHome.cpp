/*
 * Points XDG_DATA_HOME at a temporary folder. The folder is created first, then a ScopedEnvVar
 * held in Previous sets the variable; the defaulted destructor destroys it, which puts the old
 * value back.
 */
#include "support/ScopedDataHome.h"

#include "support/ScopedEnvVar.h"

struct ScopedDataHome::Previous {
  explicit Previous(const std::string& folder) : xdg("XDG_DATA_HOME", folder) {}
  ScopedEnvVar xdg;
};

ScopedDataHome::ScopedDataHome(const std::string& subfolder)
    : home(subfolder.empty() ? folder.path() : folder.path() / PathFromUtf8(subfolder)) {
  std::filesystem::create_directories(home);
  previous = std::make_unique<Previous>(str());
}

ScopedDataHome::~ScopedDataHome() = default;
