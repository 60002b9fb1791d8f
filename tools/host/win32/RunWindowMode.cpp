#include "tools/host/RunWindowMode.h"

#include "tools/host/HostError.h"

// The Windows build of the host has no window mode: the deliverables offer no
// editor window on Windows yet.
int RunWindowMode(const WindowModeOptions&) {
  throw HostError(
      "the window mode needs an editor window, which the Windows deliverables do not have");
}
