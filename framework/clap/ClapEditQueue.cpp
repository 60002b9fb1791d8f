/*
 * A bounded ring carries edits from the plug-in side to the host. Producers take the mutex and
 * append at head. Drain copies head once and turns each edit from tail up to that point into a
 * host event with PushEvent. It stops at the first event the list refuses, so that edit stays
 * first for the next call. The head and tail counters count edits rather than slots, and each slot
 * is their value modulo kCapacity.
 */
#include "framework/clap/ClapEditQueue.h"

bool ClapEditQueue::Push(const Edit& edit) {
  std::lock_guard<std::mutex> lock(producers);
  return Append(edit);
}

bool ClapEditQueue::TryPush(const Edit& edit) {
  std::unique_lock<std::mutex> lock(producers, std::try_to_lock);
  return lock.owns_lock() && Append(edit);
}

bool ClapEditQueue::Append(const Edit& edit) {
  const uint32_t h = head.load(std::memory_order_relaxed);
  // Both counters run freely and wrap at 2^32, and their unsigned difference is the number of
  // edits stored. Because 4096 divides 2^32, h % kCapacity stays continuous across the wrap; for
  // example, h = 3 just after wrapping and tail = 4294967295 give 4 stored.
  if (h - tail.load(std::memory_order_acquire) >= kCapacity) return false;
  ring[h % kCapacity] = edit;
  // The release store makes the slot written above visible before Drain can see the new head.
  head.store(h + 1, std::memory_order_release);
  return true;
}

bool ClapEditQueue::Empty() const {
  return head.load(std::memory_order_acquire) == tail.load(std::memory_order_acquire);
}

void ClapEditQueue::Drain(const clap::OutputEvents* out, uint32_t time) {
  if (out == nullptr || out->tryPush == nullptr) return;
  uint32_t t = tail.load(std::memory_order_relaxed);
  const uint32_t h = head.load(std::memory_order_acquire);
  while (t != h) {
    if (!PushEvent(out, ring[t % kCapacity], time)) break;
    ++t;
    // Tail moves after each accepted event, which frees that slot for producers at once.
    tail.store(t, std::memory_order_release);
  }
}

bool ClapEditQueue::PushEvent(const clap::OutputEvents* out, const Edit& edit, uint32_t time) {
  if (out == nullptr || out->tryPush == nullptr) return false;
  if (edit.type == clap::kEventParamValue) {
    clap::EventParamValue event{};
    event.header = {sizeof event, time, clap::kCoreEventSpace, clap::kEventParamValue,
                    clap::kEventIsLive};
    event.paramId = edit.paramId;
    event.cookie = nullptr;
    event.noteId = -1;
    event.portIndex = -1;
    event.channel = -1;
    event.key = -1;
    event.value = edit.value;
    return out->tryPush(out, &event.header);
  }
  clap::EventParamGesture event{};
  event.header = {sizeof event, time, clap::kCoreEventSpace, edit.type, clap::kEventIsLive};
  event.paramId = edit.paramId;
  return out->tryPush(out, &event.header);
}
