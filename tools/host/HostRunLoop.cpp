/*
 * Implements the VST 3 Linux run-loop interface a plug-in uses to register descriptor handlers and
 * timers, and offers the host the same watches and timers for its own callbacks. Both kinds draw
 * from one id counter and live in two lists; each entry holds either a plug-in handler, with a
 * reference the loop owns, or a host callback. RunOnce waits at most until the nearest timer, then
 * dispatches readable descriptors and then due timers. Plug-in entries are removed by handler,
 * host entries by the id returned when they were added.
 */
#include "tools/host/HostRunLoop.h"

#include "tools/host/DescriptorWait.h"
#include "tools/host/Vst3QueryAnswer.h"

#include <algorithm>

using namespace vst3;

HostRunLoop::~HostRunLoop() {
  // A plug-in that forgot to unregister still gets its references back.
  for (const Watch& w : watches)
    if (w.handler) w.handler->release();
  for (const Timer& t : timers)
    if (t.handler) t.handler->release();
}

tresult HostRunLoop::queryInterface(const TUID iid, void** obj) {
  return AnswerQuery<Linux::IRunLoop>(this, iid, obj);
}

tresult HostRunLoop::registerEventHandler(Linux::IEventHandler* handler, int fd) {
  if (handler == nullptr || fd < 0) return kInvalidArgument;
  // The loop holds one reference per registration, released on unregister or in the destructor;
  // the same handler may be registered for several descriptors.
  handler->addRef();
  // Plug-in entries never expose their id, but RunOnce still needs it to find them again.
  watches.push_back({nextId++, fd, handler, nullptr});
  return kResultOk;
}

tresult HostRunLoop::unregisterEventHandler(Linux::IEventHandler* handler) {
  if (handler == nullptr) return kInvalidArgument;
  bool found = false;
  // Every entry with this handler is removed, with one release each, so a single call undoes all
  // of its registrations; when none is found, the result is kResultFalse.
  for (auto it = watches.begin(); it != watches.end();) {
    if (it->handler == handler) {
      it->handler->release();
      it = watches.erase(it);
      found = true;
    } else {
      ++it;
    }
  }
  return found ? kResultOk : kResultFalse;
}

tresult HostRunLoop::registerTimer(Linux::ITimerHandler* handler, uint64_t milliseconds) {
  // A period of 0 is refused here, whereas AddTimer raises host periods below 1 ms to 1.
  if (handler == nullptr || milliseconds == 0) return kInvalidArgument;
  handler->addRef();
  const std::chrono::milliseconds period(milliseconds);
  // The first call is due one period from now, not at once.
  timers.push_back({nextId++, period, Clock::now() + period, handler, nullptr});
  return kResultOk;
}

tresult HostRunLoop::unregisterTimer(Linux::ITimerHandler* handler) {
  if (handler == nullptr) return kInvalidArgument;
  bool found = false;
  for (auto it = timers.begin(); it != timers.end();) {
    if (it->handler == handler) {
      it->handler->release();
      it = timers.erase(it);
      found = true;
    } else {
      ++it;
    }
  }
  return found ? kResultOk : kResultFalse;
}

int HostRunLoop::WatchFd(int fd, Callback onReadable) {
  watches.push_back({nextId, fd, nullptr, std::move(onReadable)});
  return nextId++;
}

int HostRunLoop::AddTimer(int periodMs, Callback onTimer) {
  // A periodMs of 0 or less becomes 1 ms.
  const std::chrono::milliseconds period(std::max(periodMs, 1));
  timers.push_back({nextId, period, Clock::now() + period, nullptr, std::move(onTimer)});
  return nextId++;
}

void HostRunLoop::RemoveWatch(int id) {
  // An unknown id changes nothing.
  std::erase_if(watches, [id](const Watch& w) { return w.id == id; });
}

void HostRunLoop::RemoveTimer(int id) {
  std::erase_if(timers, [id](const Timer& t) { return t.id == id; });
}

int HostRunLoop::PluginHandlerCount() const {
  return static_cast<int>(
      std::count_if(watches.begin(), watches.end(), [](const Watch& w) { return w.handler; }));
}

int HostRunLoop::PluginTimerCount() const {
  return static_cast<int>(
      std::count_if(timers.begin(), timers.end(), [](const Timer& t) { return t.handler; }));
}

void HostRunLoop::RunOnce(int maxWaitMs) {
  auto now = Clock::now();
  // A negative wait becomes 0, and each timer can only shorten it, down to 0 for one already
  // overdue: with maxWaitMs 100 and a timer due in 30 ms, the wait is 30 ms.
  int waitMs = std::max(maxWaitMs, 0);
  for (const Timer& t : timers) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t.due - now).count();
    waitMs = std::min(waitMs, static_cast<int>(std::max<long long>(left, 0)));
  }
  // fds and ids are snapshots taken before the wait, in list order, so readable[i] belongs to
  // ids[i].
  std::vector<int> fds;
  std::vector<int> ids;
  for (const Watch& w : watches) {
    fds.push_back(w.fd);
    ids.push_back(w.id);
  }
  const std::vector<bool> readable = WaitForReadable(fds, waitMs);

  // Each callback may change the lists: entries are found again by id.
  for (size_t i = 0; i < fds.size(); ++i) {
    if (!readable[i]) continue;
    auto it = std::find_if(watches.begin(), watches.end(),
                           [&](const Watch& w) { return w.id == ids[i]; });
    // A watch removed by an earlier callback in this pass is skipped.
    if (it == watches.end()) continue;
    if (it->handler) {
      Linux::IEventHandler* handler = it->handler;
      // The extra reference keeps the handler alive if onFDIsSet unregisters it.
      handler->addRef();
      handler->onFDIsSet(it->fd);
      handler->release();
    } else {
      // The callback is copied because calling it may erase its entry and destroy the stored
      // function.
      Callback callback = it->callback;
      callback();
    }
  }
  // The time is read again because the descriptor callbacks may have taken a while.
  now = Clock::now();
  std::vector<int> due;
  // Due ids are collected first, so callbacks can add or remove timers without breaking this pass.
  for (Timer& t : timers)
    if (t.due <= now) due.push_back(t.id);
  for (int id : due) {
    auto it =
        std::find_if(timers.begin(), timers.end(), [id](const Timer& t) { return t.id == id; });
    if (it == timers.end()) continue;
    // The due time is moved before the call, so a callback that removes its timer is fine. Missed
    // periods collapse into one call: a timer 50 ms late with a 20 ms period gets due = now, fires
    // once on the next pass and is then due 20 ms later.
    it->due = std::max(it->due + it->period, now);
    if (it->handler) {
      Linux::ITimerHandler* handler = it->handler;
      handler->addRef();
      handler->onTimer();
      handler->release();
    } else {
      Callback callback = it->callback;
      callback();
    }
  }
}
