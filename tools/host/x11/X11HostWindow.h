#pragma once

#include "framework/x11/X11TopLevelWindow.h"

// The host's top-level window is the framework's, shared with the standalone
// application.
using X11HostWindow = X11TopLevelWindow;
