#pragma once

#include <string>

class IMPlugPaths;
class VANTOnogpu;

// The about text: maker, plug-in, version, when this deliverable was built,
// the interface it serves, the host and the current processing set-up; one
// line each, every line ending in "\n".
std::string AboutText(VANTOnogpu& plugin);

// Shows the about text in the editor's message box, captioned "About". It
// returns at once; the box stays until the user closes it. Nothing happens
// without an open editor on this thread.
void ShowAboutBox(IMPlugPaths& paths);
