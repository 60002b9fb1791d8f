#pragma once

#include "tools/host/x11/X11HostWindow.h"

// The window mode's top-level window on Linux.
using HostWindow = X11HostWindow;
