#pragma once

#include "tools/host/HostRunLoop.h"

#include <functional>
#include <memory>
#include <string>

// Command lines from a descriptor (the standard input of the window mode),
// each handed to a callback on the thread of the host's run loop as it comes
// in. When the stream ends nothing more comes. The platform's file (x11/ or
// win32/CommandInput.cpp) reads: a watched descriptor on Linux, a thread of
// its own on Windows, where a pipe cannot be watched.
class CommandInput {
public:
  using LineFunc = std::function<void(const std::string& line)>;

  CommandInput(HostRunLoop& loop, int fd, LineFunc onLine);
  ~CommandInput();
  CommandInput(const CommandInput&) = delete;
  CommandInput& operator=(const CommandInput&) = delete;

private:
  struct Reader;
  std::unique_ptr<Reader> reader;
};
