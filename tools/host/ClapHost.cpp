/*
 * Loads a CLAP module and hosts its first plug-in, translating the generic host calls into CLAP
 * calls. The constructor walks the chain entry, factory, descriptor, plug-in, then caches every
 * parameter's info. `Prepare` must come before `Process`. `SetParameter` queues value events in
 * `pending`, which the next `Process` or an immediate `FlushNow` drains. Events the plug-in pushes
 * back pass through `OnOutputEvent` to the listener and to the logs, which share `toldLock`.
 * Host-extension callbacks are static and recover the instance from `hostData`. `audioLock` keeps
 * `Process`, `Stop` and flushes apart, and the thread-local `audioThreadOf` tells the thread check
 * which host the current thread is processing for.
 */
#include "tools/host/ClapHost.h"

#include "framework/clap/ClapHeadlessEditor.h"
#include "tools/host/ClapHostedEditor.h"
#include "tools/host/HostError.h"
#include "tools/host/HostRunLoop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

using namespace clap;

namespace {

// The host that is inside a process call on this thread.
thread_local const ClapHost* audioThreadOf = nullptr;

// Every failed check becomes a `HostError` with a common prefix.
void Require(bool ok, const std::string& what) {
  if (!ok) throw HostError("CLAP plug-in: " + what);
}

// An input list over a vector of value events.
struct EventList {
  const std::vector<EventParamValue>* events;
  InputEvents list;

  // The CLAP list holds only function pointers and `ctx`, so `ctx` points back at this object. The
  // object must stay in place, and the vector must outlive every call the plug-in makes on the
  // list.
  explicit EventList(const std::vector<EventParamValue>& e) : events(&e) {
    list.ctx = this;
    list.size = [](const InputEvents* l) {
      return static_cast<uint32_t>(static_cast<const EventList*>(l->ctx)->events->size());
    };
    list.get = [](const InputEvents* l, uint32_t index) -> const EventHeader* {
      const auto* self = static_cast<const EventList*>(l->ctx);
      // Out-of-range indexes return null, as the list interface expects.
      return index < self->events->size() ? &(*self->events)[index].header : nullptr;
    };
  }
};

// An output list that hands every event to the host.
struct OutputList {
  ClapHost* host;
  void (*sink)(ClapHost*, const EventHeader&);
  OutputEvents list;

  // Events are handed to `sink` synchronously, inside the plug-in's push. Null events, events
  // smaller than a header and events over 1024 bytes are refused by returning false.
  OutputList(ClapHost* h, void (*s)(ClapHost*, const EventHeader&)) : host(h), sink(s) {
    list.ctx = this;
    list.tryPush = [](const OutputEvents* l, const EventHeader* event) {
      if (event == nullptr || event->size < sizeof(EventHeader) || event->size > 1024) return false;
      auto* self = static_cast<OutputList*>(l->ctx);
      self->sink(self->host, *event);
      return true;
    };
  }
};

// A descriptor field may be null; it then reads as an empty string.
std::string PluginText(const char* text) {
  return text ? text : "";
}

} // namespace

ClapHost::ClapHost(std::unique_ptr<SharedLibrary> module)
    : library(std::move(module)), mainThread(std::this_thread::get_id()) {
  entry = static_cast<const PluginEntry*>(library->Symbol("clap_entry"));
  Require(entry != nullptr, library->Path() + " exports no clap_entry");
  Require(VersionIsCompatible(entry->clapVersion), "the entry's interface version is not 1.x");
  Require(entry->init && entry->deinit && entry->getFactory, "the entry has empty functions");
  // `initialized` is set right after `init` succeeds, so the destructor calls `deinit` only when
  // `init` succeeded.
  Require(entry->init(library->Path().c_str()), "the entry's init failed");
  initialized = true;
  const auto* factory = static_cast<const PluginFactory*>(entry->getFactory(kPluginFactoryId));
  Require(factory != nullptr, "no plug-in factory");
  Require(factory->getPluginCount(factory) >= 1, "the factory lists no plug-in");
  const PluginDescriptor* descriptor = factory->getPluginDescriptor(factory, 0);
  Require(descriptor != nullptr && descriptor->id != nullptr, "no descriptor for plug-in 0");
  Require(VersionIsCompatible(descriptor->clapVersion), "the descriptor's version is not 1.x");

  hostRecord.clapVersion = kVersion;
  // `hostData` is how the static callbacks find this instance through `From`. The record is a
  // member of a non-copyable object, so its address stays fixed for the host's life.
  hostRecord.hostData = this;
  hostRecord.name = "vanto-host";
  hostRecord.vendor = "";
  hostRecord.url = "";
  hostRecord.version = "1.0";
  hostRecord.getExtension = &ClapHost::GetHostExtension;
  // Requests to restart, to process and for a main-thread callback are accepted and ignored.
  hostRecord.requestRestart = [](const clap::Host*) {};
  hostRecord.requestProcess = [](const clap::Host*) {};
  hostRecord.requestCallback = [](const clap::Host*) {};

  plugin = factory->createPlugin(factory, &hostRecord, descriptor->id);
  Require(plugin != nullptr, "create_plugin returned no plug-in");
  // On a failed `init` the plug-in is destroyed and the pointer cleared, so nothing later touches
  // it.
  if (!plugin->init(plugin)) {
    plugin->destroy(plugin);
    plugin = nullptr;
    Require(false, "the plug-in's init failed");
  }
  // The parameters extension is required here; the state extension may be missing and is checked
  // when saving or restoring.
  params = Extension<PluginParams>(kExtParams);
  state = Extension<PluginState>(kExtState);
  Require(params != nullptr, "no parameters extension");
  const uint32_t count = params->count(plugin);
  infos.resize(count);
  // The infos are read once. `ParamsRescan` does nothing, so this list is never refreshed.
  for (uint32_t i = 0; i < count; ++i)
    Require(params->getInfo(plugin, i, &infos[i]), "no info for parameter " + std::to_string(i));
}

// Teardown order: stop processing, deactivate, destroy, then `deinit` the entry. `library` is the
// first member, so it is destroyed after all of these.
ClapHost::~ClapHost() {
  if (plugin) {
    Stop();
    if (active) plugin->deactivate(plugin);
    plugin->destroy(plugin);
  }
  if (initialized) entry->deinit();
}

ClapHost* ClapHost::From(const clap::Host* host) {
  return host ? static_cast<ClapHost*>(host->hostData) : nullptr;
}

// --- Host extensions ---

const void* ClapHost::GetHostExtension(const clap::Host*, const char* id) {
  // These tables are shared by every instance, because the callbacks find their host through the
  // host pointer. The show and the hide slots share one handler.
  static const HostParams paramsExt{ParamsRescan, ParamsClear, ParamsRequestFlush};
  static const HostState stateExt{StateMarkDirty};
  static const HostLatency latencyExt{LatencyChanged};
  static const HostGui guiExt{GuiResizeHintsChanged, GuiRequestResize, GuiRequestShowHide,
                              GuiRequestShowHide, GuiClosed};
  static const HostTimerSupport timerExt{TimerRegister, TimerUnregister};
  static const HostPosixFdSupport fdExt{FdRegister, FdModify, FdUnregister};
  static const HostThreadCheck threadExt{IsMainThread, IsAudioThread};
  static const HostLog logExt{LogMessage};
  // Null or unknown ids give null, which tells the plug-in the extension is absent.
  if (id == nullptr) return nullptr;
  const std::string name = id;
  if (name == kExtParams) return &paramsExt;
  if (name == kExtState) return &stateExt;
  if (name == kExtLatency) return &latencyExt;
  if (name == kExtGui) return &guiExt;
  if (name == kExtTimerSupport) return &timerExt;
  if (name == kExtPosixFdSupport) return &fdExt;
  if (name == kExtThreadCheck) return &threadExt;
  if (name == kExtLog) return &logExt;
  return nullptr;
}

void ClapHost::ParamsRescan(const clap::Host*, uint32_t) {}
void ClapHost::ParamsClear(const clap::Host*, Id, uint32_t) {}

void ClapHost::ParamsRequestFlush(const clap::Host* h) {
  ClapHost* self = From(h);
  if (self == nullptr) return;
  // On the audio thread the request is logged and dropped; queued changes still reach the next
  // block through `Process`.
  if (IsAudioThread(h)) {
    self->LogMessage(h, kLogPluginMisbehaving, "request_flush on the audio thread");
    return;
  }
  // Carried out at once, as a host does for an instance that does not play;
  // the lock keeps it from running while a block does.
  self->FlushNow();
}

void ClapHost::StateMarkDirty(const clap::Host*) {}

void ClapHost::LatencyChanged(const clap::Host* h) {
  // Only records that latency changed.
  if (ClapHost* self = From(h)) self->latencyChanges = true;
}

bool ClapHost::GuiRequestResize(const clap::Host* h, uint32_t width, uint32_t height) {
  ClapHost* self = From(h);
  return self && self->RequestResize(width, height);
}

bool ClapHost::GuiRequestShowHide(const clap::Host*) {
  return true;
}

void ClapHost::GuiResizeHintsChanged(const clap::Host*) {}
void ClapHost::GuiClosed(const clap::Host*, bool) {}

bool ClapHost::TimerRegister(const clap::Host* h, uint32_t periodMs, Id* timerId) {
  ClapHost* self = From(h);
  if (self == nullptr || timerId == nullptr || !IsMainThread(h)) return false;
  // Ids come from a counter starting at 0, and a zero period becomes 1 ms. `AddToLoop` fills
  // `loopId` in the local copy before it is stored; with no loop, `loopId` stays 0 until
  // `SetRunLoop`.
  Timer timer{self->nextTimerId++, std::max<uint32_t>(periodMs, 1), 0};
  self->AddToLoop(timer);
  self->timers.push_back(timer);
  *timerId = timer.id;
  return true;
}

bool ClapHost::TimerUnregister(const clap::Host* h, Id timerId) {
  ClapHost* self = From(h);
  if (self == nullptr || !IsMainThread(h)) return false;
  auto it = std::find_if(self->timers.begin(), self->timers.end(),
                         [timerId](const Timer& t) { return t.id == timerId; });
  if (it == self->timers.end()) return false;
  // A `loopId` of 0 means the timer is not on any loop.
  if (self->loop && it->loopId != 0) self->loop->RemoveTimer(it->loopId);
  self->timers.erase(it);
  return true;
}

bool ClapHost::FdRegister(const clap::Host* h, int fd, uint32_t flags) {
  ClapHost* self = From(h);
  // Only read interest is served: registrations without `kFdRead`, duplicate descriptors and calls
  // off the main thread are refused.
  if (self == nullptr || fd < 0 || (flags & kFdRead) == 0 || !IsMainThread(h)) return false;
  for (const Fd& f : self->fds)
    if (f.fd == fd) return false; // already registered: modify it instead
  Fd watch{fd, 0};
  self->AddToLoop(watch);
  self->fds.push_back(watch);
  return true;
}

bool ClapHost::FdModify(const clap::Host* h, int fd, uint32_t) {
  ClapHost* self = From(h);
  if (self == nullptr) return false;
  // Succeeds for any known descriptor and changes nothing; the loop callback always reports read.
  return std::any_of(self->fds.begin(), self->fds.end(), [fd](const Fd& f) { return f.fd == fd; });
}

bool ClapHost::FdUnregister(const clap::Host* h, int fd) {
  ClapHost* self = From(h);
  if (self == nullptr || !IsMainThread(h)) return false;
  auto it =
      std::find_if(self->fds.begin(), self->fds.end(), [fd](const Fd& f) { return f.fd == fd; });
  if (it == self->fds.end()) return false;
  if (self->loop && it->loopId != 0) self->loop->RemoveWatch(it->loopId);
  self->fds.erase(it);
  return true;
}

bool ClapHost::IsMainThread(const clap::Host* h) {
  ClapHost* self = From(h);
  return self && std::this_thread::get_id() == self->mainThread;
}

bool ClapHost::IsAudioThread(const clap::Host* h) {
  // True only while this thread is inside `Process` or `Stop` of this very host. Those calls save
  // and restore the previous value, so nested hosts on one thread still answer correctly.
  return audioThreadOf != nullptr && audioThreadOf == From(h);
}

void ClapHost::LogMessage(const clap::Host* h, int32_t severity, const char* message) {
  ClapHost* self = From(h);
  if (self == nullptr || message == nullptr) return;
  // The plug-in may log from any thread, hence the lock.
  std::lock_guard<std::mutex> lock(self->toldLock);
  self->logMessages.push_back(std::to_string(severity) + " " + message);
}

void ClapHost::SetRunLoop(HostRunLoop* newLoop) {
  if (loop == newLoop) return;
  if (loop) {
    // Moving to another loop removes every entry from the old one and re-adds it to the new one.
    // Passing null keeps the entries with `loopId` 0 until a loop is set.
    for (Timer& t : timers) loop->RemoveTimer(t.loopId), t.loopId = 0;
    for (Fd& f : fds) loop->RemoveWatch(f.loopId), f.loopId = 0;
  }
  loop = newLoop;
  for (Timer& t : timers) AddToLoop(t);
  for (Fd& f : fds) AddToLoop(f);
}

void ClapHost::AddToLoop(Timer& timer) {
  if (loop == nullptr) return;
  const Id id = timer.id;
  // The plug-in's timer extension is looked up when the timer is added; if it is missing, firing
  // does nothing.
  const auto* ext = Extension<PluginTimerSupport>(kExtTimerSupport);
  timer.loopId = loop->AddTimer(static_cast<int>(timer.periodMs), [this, ext, id] {
    if (ext) ext->onTimer(plugin, id);
  });
}

void ClapHost::AddToLoop(Fd& watch) {
  if (loop == nullptr) return;
  const int fd = watch.fd;
  const auto* ext = Extension<PluginPosixFdSupport>(kExtPosixFdSupport);
  watch.loopId = loop->WatchFd(fd, [this, ext, fd] {
    if (ext) ext->onFd(plugin, fd, kFdRead);
  });
}

int ClapHost::RegisteredTimers() const {
  return static_cast<int>(timers.size());
}

bool ClapHost::RequestResize(uint32_t width, uint32_t height) {
  // The atomic listener is read once, so the null check and the call use the same pointer.
  HostListener* l = listener;
  return l && l->OnResizeRequest(static_cast<int>(width), static_cast<int>(height));
}

// --- Description and parameters ---

PluginDescription ClapHost::Describe() {
  PluginDescription d;
  d.format = "CLAP";
  d.name = PluginText(plugin->desc->name);
  d.vendor = PluginText(plugin->desc->vendor);
  d.version = PluginText(plugin->desc->version);
  return d;
}

const ParamInfo& ClapHost::Info(int index) const {
  if (index < 0 || index >= static_cast<int>(infos.size()))
    throw HostError("no parameter " + std::to_string(index) + " (the plug-in has " +
                    std::to_string(infos.size()) + ")");
  return infos[static_cast<size_t>(index)];
}

Id ClapHost::ParamId(int index) const {
  return Info(index).id;
}

std::vector<HostedParameter> ClapHost::Parameters() {
  std::vector<HostedParameter> list;
  for (size_t i = 0; i < infos.size(); ++i)
    list.push_back(
        {static_cast<int>(i), std::string(infos[i].name, strnlen(infos[i].name, kNameSize)), ""});
  return list;
}

double ClapHost::PlainValue(int index) const {
  double value = 0.0;
  Require(params->getValue(plugin, Info(index).id, &value), "get_value failed");
  return value;
}

double ClapHost::ToPosition(int index, double plain) const {
  const ParamInfo& info = Info(index);
  const double range = info.maxValue - info.minValue;
  // Plain value to a 0..1 position: with min -60, max 0 and plain -15, the result is 45/60 = 0.75.
  // An empty or inverted range gives 0.
  return range > 0.0 ? (plain - info.minValue) / range : 0.0;
}

void ClapHost::SetParameter(int index, const ParameterValue& value) {
  const ParamInfo& info = Info(index);
  const std::string name = std::string("\"") + info.name + "\"";
  double plain = 0.0;
  switch (value.kind) {
  case ParameterValue::Kind::Normalized:
    Require(value.number >= 0.0 && value.number <= 1.0, "positions lie in 0 to 1");
    // A position maps linearly into the plain range: 0.5 in 20..20000 gives 10010.
    plain = info.minValue + value.number * (info.maxValue - info.minValue);
    break;
  case ParameterValue::Kind::Number:
    plain = value.number;
    break;
  case ParameterValue::Kind::Text: {
    if (!params->textToValue(plugin, info.id, value.text.c_str(), &plain))
      throw HostError(name + " does not take the text \"" + value.text + "\"");
    // A stepped parameter must show exactly the text it was given.
    if (info.flags & kParamIsStepped) {
      // `textToValue` may accept text that the plug-in never shows. For stepped parameters the
      // value is therefore rendered back and must match the given text exactly.
      char shown[kNameSize] = {};
      params->valueToText(plugin, info.id, plain, shown, sizeof shown);
      if (value.text != shown) throw HostError(name + " has no choice \"" + value.text + "\"");
    }
    break;
  }
  }
  // Written as a negation so that NaN fails too.
  if (!(plain >= info.minValue && plain <= info.maxValue))
    throw HostError(name + ": value out of range (" + std::to_string(plain) + ")");
  EventParamValue event{};
  // Time 0 places the change at the start of the block. A note id, port, channel and key of -1
  // address the parameter as a whole.
  event.header = {sizeof event, 0, kCoreEventSpace, kEventParamValue, 0};
  event.paramId = info.id;
  event.cookie = info.cookie;
  event.noteId = -1;
  event.portIndex = -1;
  event.channel = -1;
  event.key = -1;
  event.value = plain;
  {
    std::lock_guard<std::mutex> lock(pendingLock);
    pending.push_back(event);
  }
  // An instance that does not play takes the change through a flush.
  if (!processing) FlushNow();
}

std::string ClapHost::ParameterDisplay(int index) {
  const ParamInfo& info = Info(index);
  char text[kNameSize] = {};
  Require(params->valueToText(plugin, info.id, PlainValue(index), text, sizeof text),
          "value_to_text failed");
  text[kNameSize - 1] = '\0';
  return text;
}

void ClapHost::FlushNow() {
  // The mutex is recursive, so a flush asked for during a flush, or a `SetParameter` made from a
  // listener callback, re-enters on the same thread instead of blocking.
  std::lock_guard<std::recursive_mutex> audio(audioLock);
  std::vector<EventParamValue> events;
  {
    std::lock_guard<std::mutex> lock(pendingLock);
    // Swapping under the lock drains the queue; changes that arrive during the flush wait for the
    // next block or flush.
    events.swap(pending);
  }
  EventList in(events);
  OutputList out(this, [](ClapHost* h, const EventHeader& e) { h->OnOutputEvent(e); });
  // Counted even when no event is sent.
  ++flushes;
  params->flush(plugin, &in.list, &out.list);
}

void ClapHost::OnOutputEvent(const EventHeader& event) {
  // Events outside the core space are neither reported nor logged.
  if (event.spaceId != kCoreEventSpace) return;
  HostListener* l = listener;
  std::string line;
  int index = -1;
  auto indexOf = [this](Id id) {
    for (size_t i = 0; i < infos.size(); ++i)
      if (infos[i].id == id) return static_cast<int>(i);
    return -1;
  };
  // The size is checked before the cast, so a short event is logged only as its type number.
  if (event.type == kEventParamValue && event.size >= sizeof(EventParamValue)) {
    const auto& value = reinterpret_cast<const EventParamValue&>(event);
    index = indexOf(value.paramId);
    const double position = index >= 0 ? ToPosition(index, value.value) : 0.0;
    char text[64];
    std::snprintf(text, sizeof text, "value %u %.6g @%u", value.paramId, value.value, event.time);
    line = text;
    {
      std::lock_guard<std::mutex> lock(toldLock);
      // A value for an unknown parameter is still recorded, with index -1 and position 0.
      told.push_back({index, position});
    }
    if (l && index >= 0) l->OnPerformEdit(index, position);
  } else if ((event.type == kEventParamGestureBegin || event.type == kEventParamGestureEnd) &&
             event.size >= sizeof(EventParamGesture)) {
    const auto& gesture = reinterpret_cast<const EventParamGesture&>(event);
    index = indexOf(gesture.paramId);
    const bool begin = event.type == kEventParamGestureBegin;
    line = std::string(begin ? "begin " : "end ") + std::to_string(gesture.paramId);
    if (l && index >= 0) {
      if (begin)
        l->OnBeginEdit(index);
      else
        l->OnEndEdit(index);
    }
  } else {
    line = "event type " + std::to_string(event.type);
  }
  std::lock_guard<std::mutex> lock(toldLock);
  eventLog.push_back(line);
}

// --- Processing ---

void ClapHost::Prepare(const ChannelLayout& newLayout, double sampleRate, int maxBlockSize) {
  Require(newLayout.mainInputs >= 1 && newLayout.mainInputs <= 2 &&
              newLayout.sideChainInputs >= 0 && newLayout.sideChainInputs <= 2,
          "the host drives mono or stereo main and side-chain inputs");
  // Outputs of 1, 2 or 4 are accepted; 3 is refused.
  Require(newLayout.outputs == 1 || (newLayout.outputs >= 2 && newLayout.outputs % 2 == 0),
          "outputs are one mono port or stereo ports");
  Require(maxBlockSize > 0 && sampleRate > 0.0, "invalid block size or sample rate");
  const auto* ports = Extension<PluginAudioPorts>(kExtAudioPorts);
  Require(ports != nullptr, "no audio ports");
  const uint32_t outPorts =
      static_cast<uint32_t>(newLayout.outputs == 1 ? 1 : newLayout.outputs / 2);
  Require(ports->count(plugin, false) >= outPorts,
          "has " + std::to_string(ports->count(plugin, false)) + " output ports, " +
              std::to_string(outPorts) + " needed");
  // A side chain needs a second input port after the main one.
  Require(newLayout.sideChainInputs == 0 || ports->count(plugin, true) >= 2,
          "has no side-chain port");
  Stop();
  if (active) plugin->deactivate(plugin);
  // `active` is cleared before reactivating, so a refused `activate` leaves `Process` rejecting
  // calls.
  active = false;
  layout = newLayout;
  maxBlock = maxBlockSize;
  // The minimum block size is 1 and the maximum is `maxBlockSize`.
  Require(plugin->activate(plugin, sampleRate, 1, static_cast<uint32_t>(maxBlockSize)),
          "activate refused");
  active = true;
}

void ClapHost::Stop() {
  if (!processing) return;
  std::lock_guard<std::recursive_mutex> audio(audioLock);
  const ClapHost* previous = audioThreadOf;
  // Marks this thread as the audio thread, as CLAP expects for `stop_processing`.
  audioThreadOf = this;
  plugin->stopProcessing(plugin);
  audioThreadOf = previous;
  processing = false;
}

void ClapHost::Process(const float* const* inputs, float* const* outputs, int frames) {
  Require(active, "process before prepare");
  Require(frames >= 0 && frames <= maxBlock, "block longer than prepared");
  std::lock_guard<std::recursive_mutex> audio(audioLock);
  const ClapHost* previous = audioThreadOf;
  audioThreadOf = this;
  struct Restore {
    const ClapHost* previous;
    ~Restore() { audioThreadOf = previous; }
  } restore{previous};
  // Processing starts lazily, at the first block after `Prepare` or `Stop`.
  if (!processing) {
    Require(plugin->startProcessing(plugin), "start_processing refused");
    processing = true;
  }
  // Port after port: the main input, the side chain when connected, the
  // output pairs (or one mono output).
  std::vector<float*> inChannels;
  // `inputs` must hold `TotalInputs()` pointers and `outputs` `layout.outputs` pointers.
  for (int c = 0; c < layout.TotalInputs(); ++c)
    inChannels.push_back(const_cast<float*>(inputs[c]));
  std::vector<float*> outChannels(outputs, outputs + layout.outputs);
  std::vector<AudioBuffer> in, out;
  // Each port gets 32-bit channel pointers, no 64-bit data, its channel count, zero latency and no
  // constant mask.
  in.push_back({inChannels.data(), nullptr, static_cast<uint32_t>(layout.mainInputs), 0, 0});
  if (layout.sideChainInputs > 0)
    in.push_back({inChannels.data() + layout.mainInputs, nullptr,
                  static_cast<uint32_t>(layout.sideChainInputs), 0, 0});
  const int outWidth = layout.outputs == 1 ? 1 : 2;
  // Four outputs become ports over channels 0–1 and 2–3.
  for (int c = 0; c < layout.outputs; c += outWidth)
    out.push_back({outChannels.data() + c, nullptr, static_cast<uint32_t>(outWidth), 0, 0});
  const uint32_t nIn = static_cast<uint32_t>(in.size());
  const uint32_t nOut = static_cast<uint32_t>(out.size());

  std::vector<EventParamValue> events;
  {
    std::lock_guard<std::mutex> lock(pendingLock);
    events.swap(pending);
  }
  EventList inEvents(events);
  OutputList outEvents(this, [](ClapHost* h, const EventHeader& e) { h->OnOutputEvent(e); });
  clap::Process process{};
  process.steadyTime = steadyTime;
  process.framesCount = static_cast<uint32_t>(frames);
  process.transport = nullptr;
  process.audioInputs = in.data();
  process.audioOutputs = out.data();
  process.audioInputsCount = nIn;
  process.audioOutputsCount = nOut;
  process.inEvents = &inEvents.list;
  process.outEvents = &outEvents.list;
  const int32_t status = plugin->process(plugin, &process);
  Require(status != kProcessError, "process returned an error");
  // Steady time counts frames across blocks and is not reset by `Prepare`. Three blocks of 512
  // start at 0, 512 and 1024.
  steadyTime += frames;
}

// --- State ---

std::vector<uint8_t> ClapHost::SaveState() {
  Require(state != nullptr, "no state extension");
  struct Sink {
    std::vector<uint8_t> bytes;
    uint64_t piece;
  } sink{{}, std::max<uint64_t>(streamPiece, 1)};
  OStream stream{&sink, [](const OStream* s, const void* buffer, uint64_t size) -> int64_t {
                   auto* self = static_cast<Sink*>(s->ctx);
                   const uint64_t n = std::min(size, self->piece);
                   const auto* bytes = static_cast<const uint8_t*>(buffer);
                   self->bytes.insert(self->bytes.end(), bytes, bytes + n);
                   return static_cast<int64_t>(n);
                 }};
  Require(state->save(plugin, &stream), "state save failed");
  return sink.bytes;
}

void ClapHost::RestoreState(const std::vector<uint8_t>& bytes) {
  Require(state != nullptr, "no state extension");
  struct Source {
    const std::vector<uint8_t>* bytes;
    size_t position;
    uint64_t piece;
  } source{&bytes, 0, std::max<uint64_t>(streamPiece, 1)};
  IStream stream{&source, [](const IStream* s, void* buffer, uint64_t size) -> int64_t {
                   auto* self = static_cast<Source*>(s->ctx);
                   const uint64_t left = self->bytes->size() - self->position;
                   // Each read returns the smallest of the request, the piece size and the bytes
                   // left, so the end of the state reads as 0.
                   const uint64_t n = std::min({size, self->piece, left});
                   if (n > 0) std::memcpy(buffer, self->bytes->data() + self->position, n);
                   self->position += n;
                   return static_cast<int64_t>(n);
                 }};
  Require(state->load(plugin, &stream), "state load refused the state");
}

std::vector<ToldChange> ClapHost::TakeToldChanges() {
  std::lock_guard<std::mutex> lock(toldLock);
  // Each take empties its list under the same lock the writers use.
  return std::exchange(told, {});
}

std::vector<std::string> ClapHost::TakeEventLog() {
  std::lock_guard<std::mutex> lock(toldLock);
  return std::exchange(eventLog, {});
}

std::vector<std::string> ClapHost::TakeLogMessages() {
  std::lock_guard<std::mutex> lock(toldLock);
  return std::exchange(logMessages, {});
}

bool ClapHost::EditorRequest(const HeadlessEditorRequest& request) {
  const auto* ext = Extension<PluginHeadlessEditor>(kExtHeadlessEditor);
  return ext && ext->perform(plugin, &request);
}

std::unique_ptr<HostedEditor> ClapHost::MakeEditor(HostRunLoop& runLoop, bool) {
  const auto* gui = Extension<PluginGui>(kExtGui);
  // Only an embedded (non-floating) window of the native API is offered. The run loop is set
  // first, so timers the editor registers land on it.
  if (gui == nullptr || !gui->isApiSupported(plugin, kWindowApiNative, false)) return nullptr;
  SetRunLoop(&runLoop);
  return std::make_unique<ClapHostedEditor>(*this, *gui);
}
