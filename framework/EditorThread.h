#pragma once

#include <atomic>
#include <mutex>
#include <thread>

class IPlugAPIBase;

// Runs an open editor on a thread of its own, for a host that offers no run
// loop: the window's events, the frame timer and the plug-in's idle tick. The
// thread takes the idle timer (and with it the editor) over while it runs;
// the host's calls into the editor take Lock() meanwhile. Stopping (or
// destroying) joins the thread and gives the timer back to the caller.
class EditorThread {
public:
  explicit EditorThread(IPlugAPIBase& plugin);
  ~EditorThread();
  EditorThread(const EditorThread&) = delete;
  EditorThread& operator=(const EditorThread&) = delete;

  // Held while the thread handles the editor; the editor may call the host,
  // which may call back into the editor on this thread, hence recursive.
  std::recursive_mutex& Lock() { return lock; }
  void Stop();

private:
  void Run();

  IPlugAPIBase& plugin;
  std::recursive_mutex lock;
  std::atomic<bool> running{true};
  std::thread thread;
};
