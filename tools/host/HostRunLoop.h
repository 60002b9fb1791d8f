#pragma once

#include "framework/vst3/Vst3Host.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <vector>

// The host's UI run loop, as a DAW's main loop: file descriptors watched for
// input and periodic timers, all run on the thread that calls RunOnce. VST 3
// plug-ins reach it through the editor frame (Linux::IRunLoop); the host adds
// its own descriptors and timers (its window, commands, the VST 2.4 idle
// call). Handlers may register and unregister from inside a callback.
class HostRunLoop final : public vst3::Linux::IRunLoop {
public:
  using Callback = std::function<void()>;

  ~HostRunLoop();

  // --- Linux::IRunLoop: the plug-in's handlers (references held while registered) ---
  vst3::tresult registerEventHandler(vst3::Linux::IEventHandler* handler, int fd) override;
  vst3::tresult unregisterEventHandler(vst3::Linux::IEventHandler* handler) override;
  vst3::tresult registerTimer(vst3::Linux::ITimerHandler* handler, uint64_t milliseconds) override;
  vst3::tresult unregisterTimer(vst3::Linux::ITimerHandler* handler) override;

  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override;
  // The host owns the loop; the plug-in's references are counted only.
  uint32_t addRef() override { return ++refCount; }
  uint32_t release() override { return --refCount; }

  // --- The host's own ---
  // Returns an id for RemoveWatch / RemoveTimer.
  int WatchFd(int fd, Callback onReadable);
  int AddTimer(int periodMs, Callback onTimer);
  void RemoveWatch(int id);
  void RemoveTimer(int id);

  // Waits at most maxWaitMs for a descriptor or a timer, then runs what is due.
  void RunOnce(int maxWaitMs);

  // What the plug-in has registered now (for tests of its clean-up).
  int PluginHandlerCount() const;
  int PluginTimerCount() const;
  uint32_t References() const { return refCount; }

private:
  using Clock = std::chrono::steady_clock;
  struct Watch {
    int id;
    int fd;
    vst3::Linux::IEventHandler* handler; // a plug-in's, or null for the host's callback
    Callback callback;
  };
  struct Timer {
    int id;
    std::chrono::milliseconds period;
    Clock::time_point due;
    vst3::Linux::ITimerHandler* handler;
    Callback callback;
  };

  std::vector<Watch> watches;
  std::vector<Timer> timers;
  int nextId = 1;
  std::atomic<uint32_t> refCount{1};
};
