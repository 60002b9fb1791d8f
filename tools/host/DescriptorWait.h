#pragma once

#include <vector>

// Waits until one of the descriptors has input (or was hung up) or timeoutMs
// have passed; returns which ones are readable, in the order given. Windows
// has no descriptors to watch: there it waits for the thread's window
// messages and dispatches them.
std::vector<bool> WaitForReadable(const std::vector<int>& descriptors, int timeoutMs);
