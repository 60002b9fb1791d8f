#pragma once

#include "tools/host/win32/Win32HostWindow.h"

// The window mode's top-level window on Windows.
using HostWindow = Win32HostWindow;
