#pragma once

// A CLAP host that keeps the rules of free-audio's reference host, built on
// the clap-helpers library, which aborts on any breach; this one records the
// breach instead, so that a test can show it:
// - the plug-in's extensions are asked for once, right after init() returned
//   (never during it), and a timer or descriptor registration is taken only
//   from a plug-in whose timer or descriptor extension the host holds by then;
// - timers and descriptors are registered on the main thread only (the thread
//   that made the host); unregistering an unknown one is a breach;
// - of the plug-in's output events, a gesture begun twice on one parameter or
//   ended without a begin is a breach;
// - request_callback is answered by on_main_thread at the next Idle();
//   request_flush of an inactive instance on the main thread flushes at once.
// It offers what the reference host offers: gui, log, params, posix-fd
// support, state, timer support and thread check (no latency, no audio ports).

#include "framework/clap/ClapAbi.h"
#include "support/ClapEventLists.h"
#include "tools/host/SharedLibrary.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

class StrictClapHost {
public:
  explicit StrictClapHost(const std::string& path) : library(path) {
    record.clapVersion = clap::kVersion;
    record.hostData = this;
    record.name = "StrictHost";
    record.vendor = "";
    record.url = "";
    record.version = "1.0";
    record.getExtension = &StrictClapHost::HostExtension;
    record.requestRestart = [](const clap::Host*) {};
    record.requestProcess = [](const clap::Host*) {};
    record.requestCallback = [](const clap::Host* h) { Self(h)->callbackRequested = true; };
    entry = static_cast<const clap::PluginEntry*>(library.Symbol("clap_entry"));
    if (entry == nullptr || !entry->init(path.c_str())) return;
    const auto* factory =
        static_cast<const clap::PluginFactory*>(entry->getFactory(clap::kPluginFactoryId));
    const clap::PluginDescriptor* descriptor = factory->getPluginDescriptor(factory, 0);
    plugin = factory->createPlugin(factory, &record, descriptor->id);
  }
  ~StrictClapHost() {
    if (plugin) {
      if (active) plugin->deactivate(plugin);
      plugin->destroy(plugin);
    }
    if (entry) entry->deinit();
  }
  StrictClapHost(const StrictClapHost&) = delete;
  StrictClapHost& operator=(const StrictClapHost&) = delete;

  // init, then the plug-in's extensions, once.
  bool Init() {
    if (plugin == nullptr || !plugin->init(plugin)) return false;
    initDone = true;
    params = static_cast<const clap::PluginParams*>(plugin->getExtension(plugin, clap::kExtParams));
    state = static_cast<const clap::PluginState*>(plugin->getExtension(plugin, clap::kExtState));
    gui = static_cast<const clap::PluginGui*>(plugin->getExtension(plugin, clap::kExtGui));
    timerExtension = static_cast<const clap::PluginTimerSupport*>(
        plugin->getExtension(plugin, clap::kExtTimerSupport));
    fdExtension = static_cast<const clap::PluginPosixFdSupport*>(
        plugin->getExtension(plugin, clap::kExtPosixFdSupport));
    return true;
  }

  bool Activate() {
    active = plugin->activate(plugin, 48000.0, 256, 256);
    return active;
  }

  // One turn of the host's idle: the requested callback, then every timer once.
  void Idle() {
    if (answerCallbacks && callbackRequested) {
      callbackRequested = false;
      plugin->onMainThread(plugin);
    }
    const std::map<clap::Id, uint32_t> due = timers;
    for (const auto& [id, period] : due)
      if (timerExtension) timerExtension->onTimer(plugin, id);
  }

  // params.flush with host values (plain), its output events recorded.
  void Flush(const std::vector<std::pair<clap::Id, double>>& values) {
    InList in;
    for (const auto& [id, value] : values) in.events.push_back(ValueEvent(id, value, 0));
    clap::OutputEvents out = OutList();
    params->flush(plugin, &in.list, &out);
  }

  bool LoadState(const std::vector<uint8_t>& bytes) {
    struct Reader {
      const std::vector<uint8_t>* bytes;
      size_t position = 0;
    } reader{&bytes};
    clap::IStream stream{&reader, [](const clap::IStream* s, void* buffer, uint64_t size) {
                           auto* r = static_cast<Reader*>(s->ctx);
                           const size_t n = std::min<size_t>(size, r->bytes->size() - r->position);
                           std::memcpy(buffer, r->bytes->data() + r->position, n);
                           r->position += n;
                           return static_cast<int64_t>(n);
                         }};
    return state->load(plugin, &stream);
  }

  clap::OutputEvents OutList() {
    return {this, [](const clap::OutputEvents* list, const clap::EventHeader* e) {
              static_cast<StrictClapHost*>(list->ctx)->Record(*e);
              return true;
            }};
  }

  const clap::Plugin* plugin = nullptr;
  const clap::PluginParams* params = nullptr;
  const clap::PluginState* state = nullptr;
  const clap::PluginGui* gui = nullptr;
  const clap::PluginTimerSupport* timerExtension = nullptr;
  const clap::PluginPosixFdSupport* fdExtension = nullptr;
  // Whether Idle() answers request_callback (a host may never do so).
  bool answerCallbacks = true;

  std::vector<std::string> breaches;
  std::vector<std::string> events;     // "begin I", "value I V", "end I"
  std::map<clap::Id, uint32_t> timers; // registered: id, period in ms

private:
  static StrictClapHost* Self(const clap::Host* h) {
    return static_cast<StrictClapHost*>(h->hostData);
  }

  void Record(const clap::EventHeader& e) {
    if (e.type == clap::kEventParamValue) {
      const auto& v = reinterpret_cast<const clap::EventParamValue&>(e);
      char text[64];
      std::snprintf(text, sizeof text, "value %u %g", v.paramId, v.value);
      events.push_back(text);
    } else if (e.type == clap::kEventParamGestureBegin || e.type == clap::kEventParamGestureEnd) {
      const clap::Id id = reinterpret_cast<const clap::EventParamGesture&>(e).paramId;
      const bool begin = e.type == clap::kEventParamGestureBegin;
      events.push_back((begin ? "begin " : "end ") + std::to_string(id));
      if (begin && !gestures.insert(id).second)
        breaches.push_back("gesture begun twice on " + std::to_string(id));
      if (!begin && gestures.erase(id) == 0)
        breaches.push_back("gesture ended without a begin on " + std::to_string(id));
    }
  }

  bool OnMainThread(const char* call) {
    if (std::this_thread::get_id() == mainThread) return true;
    breaches.push_back(std::string(call) + " off the main thread");
    return false;
  }

  static const void* HostExtension(const clap::Host*, const char* id) {
    static const clap::HostTimerSupport timerSupport{
        [](const clap::Host* host, uint32_t period, clap::Id* timerId) {
          StrictClapHost* self = Self(host);
          if (!self->OnMainThread("register_timer")) return false;
          if (self->timerExtension == nullptr) {
            self->breaches.push_back("register_timer without the plug-in's on_timer");
            return false;
          }
          *timerId = self->nextTimer++;
          self->timers[*timerId] = period;
          return true;
        },
        [](const clap::Host* host, clap::Id timerId) {
          StrictClapHost* self = Self(host);
          if (!self->OnMainThread("unregister_timer")) return false;
          if (self->timers.erase(timerId) == 0) {
            self->breaches.push_back("unregister_timer of an unknown timer");
            return false;
          }
          return true;
        }};
    static const clap::HostPosixFdSupport fdSupport{
        [](const clap::Host* host, int fd, uint32_t) {
          StrictClapHost* self = Self(host);
          if (!self->OnMainThread("register_fd")) return false;
          if (self->fdExtension == nullptr) {
            self->breaches.push_back("register_fd without the plug-in's on_fd");
            return false;
          }
          if (!self->fds.insert(fd).second) self->breaches.push_back("register_fd twice");
          return true;
        },
        [](const clap::Host* host, int fd, uint32_t) {
          StrictClapHost* self = Self(host);
          if (self->fds.count(fd) == 0) self->breaches.push_back("modify_fd of an unknown fd");
          return true;
        },
        [](const clap::Host* host, int fd) {
          StrictClapHost* self = Self(host);
          if (self->fds.erase(fd) == 0) self->breaches.push_back("unregister_fd of an unknown fd");
          return true;
        }};
    static const clap::HostThreadCheck threadCheck{
        [](const clap::Host* host) { return std::this_thread::get_id() == Self(host)->mainThread; },
        [](const clap::Host*) { return false; }};
    static const clap::HostLog log{[](const clap::Host*, int32_t, const char*) {}};
    static const clap::HostParams params{
        [](const clap::Host*, uint32_t) {}, [](const clap::Host*, clap::Id, uint32_t) {},
        [](const clap::Host* host) {
          StrictClapHost* self = Self(host);
          if (!self->initDone || self->active || self->params == nullptr) return;
          clap::OutputEvents out = self->OutList();
          self->params->flush(self->plugin, nullptr, &out);
        }};
    static const clap::HostState hostState{[](const clap::Host*) {}};
    static const clap::HostGui hostGui{
        [](const clap::Host*) {}, [](const clap::Host*, uint32_t, uint32_t) { return true; },
        [](const clap::Host*) { return true; }, [](const clap::Host*) { return true; },
        [](const clap::Host*, bool) {}};
    const std::string name = id ? id : "";
    if (name == clap::kExtTimerSupport) return &timerSupport;
    if (name == clap::kExtPosixFdSupport) return &fdSupport;
    if (name == clap::kExtThreadCheck) return &threadCheck;
    if (name == clap::kExtLog) return &log;
    if (name == clap::kExtParams) return &params;
    if (name == clap::kExtState) return &hostState;
    if (name == clap::kExtGui) return &hostGui;
    return nullptr;
  }

  SharedLibrary library;
  const clap::PluginEntry* entry = nullptr;
  clap::Host record{};
  std::thread::id mainThread = std::this_thread::get_id();
  bool initDone = false;
  bool active = false;
  bool callbackRequested = false;
  clap::Id nextTimer = 0;
  std::set<clap::Id> gestures;
  std::set<int> fds;
};
