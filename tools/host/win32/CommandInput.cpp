#include "tools/host/CommandInput.h"

#include <io.h>

#include <deque>
#include <mutex>
#include <thread>

namespace {

constexpr int kDeliveryMs = 10;

// What the reading thread and the loop share; the thread may outlive the
// reader while it waits for input that never comes.
struct Lines {
  std::mutex lock;
  std::deque<std::string> waiting;
};

} // namespace

// Windows: a thread reads the descriptor and queues whole lines; a timer of
// the run loop hands them over.
struct CommandInput::Reader {
  HostRunLoop& loop;
  LineFunc onLine;
  std::shared_ptr<Lines> lines = std::make_shared<Lines>();
  int timer = 0;

  void Deliver() {
    for (;;) {
      std::string line;
      {
        std::lock_guard<std::mutex> hold(lines->lock);
        if (lines->waiting.empty()) return;
        line = std::move(lines->waiting.front());
        lines->waiting.pop_front();
      }
      onLine(line);
    }
  }
};

CommandInput::CommandInput(HostRunLoop& loop, int fd, LineFunc onLine)
    : reader(new Reader{loop, std::move(onLine)}) {
  std::thread([fd, lines = reader->lines] {
    std::string buffer;
    char bytes[4096];
    for (;;) {
      const int got = _read(fd, bytes, sizeof bytes);
      if (got <= 0) return; // the stream ended
      buffer.append(bytes, static_cast<size_t>(got));
      for (size_t end; (end = buffer.find('\n')) != std::string::npos;) {
        std::string line = buffer.substr(0, end);
        buffer.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::lock_guard<std::mutex> hold(lines->lock);
        lines->waiting.push_back(std::move(line));
      }
    }
  }).detach();
  reader->timer = loop.AddTimer(kDeliveryMs, [r = reader.get()] { r->Deliver(); });
}

CommandInput::~CommandInput() {
  reader->loop.RemoveTimer(reader->timer);
}
