/*
 * Keeps one process-wide atomic count of live objects, raised and lowered with relaxed order and
 * read back on request.
 */
#include "framework/aax/AAXObjectCount.h"

#include <atomic>

namespace {
std::atomic<int> liveObjects{0};
} // namespace

void AAXObjectCreated() {
  liveObjects.fetch_add(1, std::memory_order_relaxed);
}

void AAXObjectReleased() {
  liveObjects.fetch_sub(1, std::memory_order_relaxed);
}

int AAXLiveObjectCount() {
  return liveObjects.load(std::memory_order_relaxed);
}
