#pragma once

#include <functional>
#include <thread>

// The plug-in's 20 ms idle timer. It belongs to the thread that created it and
// fires only when that thread pumps it: the interface layers pump it from the
// host's idle calls, tests pump it directly, so every tick is deterministic.
class IdleTimer {
public:
  static constexpr int kPeriodMs = 20;

  explicit IdleTimer(std::function<void()> callback)
      : callback(std::move(callback)), owner(std::this_thread::get_id()) {}

  void Stop() { running = false; }
  bool IsRunning() const { return running; }
  std::thread::id OwnerThread() const { return owner; }

  // Runs one tick when the timer is running.
  void Fire() {
    if (running && callback) callback();
  }
  // Runs as many ticks as fit in the elapsed time, carrying the remainder.
  void Advance(int elapsedMs) {
    pendingMs += elapsedMs;
    while (pendingMs >= kPeriodMs) {
      pendingMs -= kPeriodMs;
      Fire();
    }
  }

private:
  std::function<void()> callback;
  std::thread::id owner;
  bool running = true;
  int pendingMs = 0;
};
