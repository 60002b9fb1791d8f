#pragma once

#include "framework/clap/ClapAbi.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

// The plug-in's own edits (editor drags, values it corrects) on their way to
// the host, which takes them only as output events of `process` or
// `params.flush`. Threads other than the audio thread push under a lock that
// only they share; the host's process or flush call, one at a time, takes the
// edits out without locking, in the order they were pushed.
class ClapEditQueue {
public:
  static constexpr uint32_t kCapacity = 4096;

  struct Edit {
    uint16_t type = 0; // kEventParamValue, kEventParamGestureBegin or ...End
    clap::Id paramId = 0;
    double value = 0.0; // plain
  };

  // False when the queue is full (the edit is dropped).
  bool Push(const Edit& edit);
  // The same without waiting, for the audio thread: false (the edit dropped)
  // also when another thread is pushing at that moment.
  bool TryPush(const Edit& edit);
  // Pushes every edit to the host's list as an event at `time`; an edit the
  // list refuses stays for the next call.
  void Drain(const clap::OutputEvents* out, uint32_t time);
  bool Empty() const;

  // One event for the host's list: a value or a gesture, addressed to every
  // note, key, channel and port.
  static bool PushEvent(const clap::OutputEvents* out, const Edit& edit, uint32_t time);

private:
  // Under the producers' lock.
  bool Append(const Edit& edit);

  std::mutex producers;
  std::array<Edit, kCapacity> ring{};
  std::atomic<uint32_t> head{0}; // next to write (producers)
  std::atomic<uint32_t> tail{0}; // next to read (the host's call)
};
