#pragma once

#include <atomic>
#include <functional>
#include <thread>

// The plug-in's 20 ms idle timer. It belongs to the thread that created it
// until an editor opens on another thread, which then takes it over (the
// editor and the timer share one thread). It fires only when pumped: the
// interface layers pump it from the host's run loop or idle calls, tests pump
// it directly, so every tick is deterministic.
class IdleTimer {
public:
  static constexpr int kPeriodMs = 20;

  explicit IdleTimer(std::function<void()> callback)
      : callback(std::move(callback)), owner(std::this_thread::get_id()) {}

  void Stop() { running = false; }
  bool IsRunning() const { return running; }
  // Read from any thread; the owner changes only while no editor is open.
  std::thread::id OwnerThread() const { return owner.load(std::memory_order_acquire); }
  // The calling thread becomes the timer's (and the editor's) thread.
  void AdoptCurrentThread() { owner.store(std::this_thread::get_id(), std::memory_order_release); }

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
  std::atomic<std::thread::id> owner;
  bool running = true;
  int pendingMs = 0;
};
