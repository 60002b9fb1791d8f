#pragma once

#include "framework/x11/X11TopLevelWindow.h"

#include <string>

// A message in a small top-level window of its own, for a program that has
// nothing else to show it in (started from a desktop's menu, it has no
// terminal): the text, wrapped, and an "OK" button. Waits until the user
// closes it: the button, Return, Escape or the window's close button. False
// at once when there is no display to show it on.
bool ShowMessageWindow(const std::string& title, const std::string& message,
                       const WindowIdentity& identity);
