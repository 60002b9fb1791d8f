/*
 * Makes the descriptor non-blocking and has the run loop watch it. Each time it becomes readable,
 * up to 4096 bytes are read and appended, and every complete line, without its newline, goes to
 * the callback; a partial line waits for more input. End of stream or a hard read error stops the
 * watch, as does the destructor.
 */
#include "tools/host/CommandInput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

// Linux: the descriptor, non-blocking, watched by the run loop.
struct CommandInput::Reader {
  HostRunLoop& loop;
  int fd;
  LineFunc onLine;
  std::string buffer;
  int watch = 0;

  void OnReadable() {
    char bytes[4096];
    const ssize_t got = ::read(fd, bytes, sizeof bytes);
    if (got <= 0) {
      // EAGAIN and EINTR mean nothing is there yet, so the watch stays for the next turn.
      if (got == 0 || (errno != EAGAIN && errno != EINTR)) StopWatching();
      return;
    }
    buffer.append(bytes, static_cast<size_t>(got));
    // For example "a\nb" delivers "a" and keeps "b"; a carriage return before the newline stays in
    // the line.
    for (size_t end; (end = buffer.find('\n')) != std::string::npos;) {
      const std::string line = buffer.substr(0, end);
      buffer.erase(0, end + 1);
      onLine(line);
    }
  }
  void StopWatching() {
    // A watch of 0 means none is active, so calling this again does nothing.
    if (watch != 0) loop.RemoveWatch(watch);
    watch = 0;
  }
};

CommandInput::CommandInput(HostRunLoop& loop, int fd, LineFunc onLine)
    : reader(new Reader{loop, fd, std::move(onLine), {}, 0}) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  reader->watch = loop.WatchFd(fd, [r = reader.get()] { r->OnReadable(); });
}

CommandInput::~CommandInput() {
  reader->StopWatching();
}
