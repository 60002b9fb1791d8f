/*
 * A test plug-in on the CLAP layer that records what the layer gives it into public fields: each
 * parameter change with its source, sample offset and value, the length of each audio piece, the
 * connected channel counts, resets and idle ticks. Its state chunk is a four-byte tag, an int32
 * count and one double per parameter. CheckStateChunk validates a chunk without touching anything,
 * and UnserializeStateChunk writes values only after that check passes. Beside it is a fake host
 * whose extension tables are static and reach each host's own counters through hostData. Attach
 * must come before the plug-in's Init, and Options must be set before then.
 */
#pragma once

// A small plug-in on the CLAP layer that records what the layer hands it:
// parameter changes with source and offset, and the length of every piece of
// audio. Its block multiplies the inputs by "Gain"; its state is "TEST", the
// count and the plain values. Beside it a host record whose extensions the
// tests can withhold, answer as they like and watch.

#include "core/BuildConfig.h"
#include "framework/clap/IPlugCLAP.h"

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class ClapTestPlug : public IPlugCLAP {
public:
  // These indices are also the CLAP parameter ids the tests use; the tests see a fifth parameter,
  // Bypass, at id 4.
  enum Param { kGain = 0, kMode = 1, kLocked = 2, kFreq = 3, kNumTestParams = 4 };

  // One OnParamChange call, holding the parameter's Value() as read during that call, so later
  // edits leave it unchanged.
  struct Change {
    int index;
    ParamSource source;
    int offset;
    double value;
  };

  // The tests pass "1-1" for a single-port layout. The parameters are defined after the base is
  // built from MakeConfig, whose nParams sizes the table.
  explicit ClapTestPlug(const char* channelIO = kChannelIOText)
      : IPlugCLAP(InstanceInfo{}, MakeConfig(channelIO)) {
    GetParam(kGain)->DefineNumber("Gain", 1.0, 0.0, 2.0, 0.01, "x", 0, "Main");
    GetParam(kMode)->DefineChoice("Mode", 0, 3, "", 0, "Main", {"Alpha", "Beta", "Gamma"});
    // Defined NotAutomatable, so hosts see it without the automatable flag.
    GetParam(kLocked)->DefineInteger("Locked", 3, 0, 7, "", IParam::NotAutomatable, "Main");
    // Shaped with a power curve, so plain and normalized values are not linearly related; tests
    // convert with NormalizeValue.
    GetParam(kFreq)->DefineNumber("Freq", 1000.0, 10.0, 22000.0, 1.0, "Hz", 0, "Main",
                                  ShapePowCurve(4.0));
  }

  // Static so that it can run in the base-class initializer, before any member exists.
  static PluginConfig MakeConfig(const char* channelIO) {
    PluginConfig config;
    config.nParams = kNumTestParams;
    config.nPresets = 1;
    config.channelIOStr = channelIO;
    config.pluginName = "TestPlug";
    config.productName = "TestPlug";
    config.mfrName = "Tester";
    config.vendorVersion = 0x00010000;
    config.uniqueID = FourCharCode("TsPl");
    config.mfrID = FourCharCode("TsMf");
    return config;
  }

  // The change is appended before onChange runs, so an edit made by the handler is recorded after
  // the change that caused it.
  void OnParamChange(int index, ParamSource source, int offset) override {
    changes.push_back({index, source, offset, GetParam(index) ? GetParam(index)->Value() : 0.0});
    if (onChange) onChange(index, source);
  }

  // With four parameters the chunk is 4 + 4 + 4 × 8 = 40 bytes; the layer then appends its
  // four-byte bypass word.
  bool SerializeStateChunk(ByteBlock& chunk) const override {
    chunk.PutBytes("TEST", 4);
    chunk.Put(static_cast<int32_t>(NParams()));
    for (int i = 0; i < NParams(); ++i) chunk.Put(GetParam(i)->Value());
    return true;
  }

  // Returns the offset just past the values. It refuses a wrong tag, a count other than NParams(),
  // or too few bytes. For example, start 0 and count 4 give end 8 + 32 = 40, which is refused if
  // the chunk is shorter than 40.
  std::optional<int> CheckStateChunk(const ByteBlock& chunk, int start) const override {
    char tag[4] = {};
    int32_t count = 0;
    int pos = chunk.GetBytes(tag, 4, start);
    if (pos < 0 || std::memcmp(tag, "TEST", 4) != 0) return std::nullopt;
    pos = chunk.Get(&count, pos);
    if (pos < 0 || count != NParams()) return std::nullopt;
    const int end = pos + count * static_cast<int>(sizeof(double));
    if (end > chunk.Size()) return std::nullopt;
    return end;
  }

  int UnserializeStateChunk(const ByteBlock& chunk, int start) override {
    const std::optional<int> end = CheckStateChunk(chunk, start);
    if (!end) return -1;
    // Steps back from the validated end to the first value, rather than carrying the position over
    // from the check.
    int pos = *end - NParams() * static_cast<int>(sizeof(double));
    for (int i = 0; i < NParams(); ++i) {
      double value = 0.0;
      pos = chunk.Get(&value, pos);
      GetParam(i)->SetPlainValue(value);
    }
    // One reset after all values are set, so listeners see the whole set at once rather than one
    // value at a time.
    OnParamReset(kPresetRecall);
    return *end;
  }

  // Each connected output gets an input times Gain, and inputs repeat modulo the input count. With
  // 4 inputs and 10 outputs, output 9 reads input 9 % 4 = 1.
  void ProcessAudioBlock(double** inputs, double** outputs, int nFrames) override {
    pieces.push_back(nFrames);
    lastInConnected = NInChansConnected();
    lastOutConnected = NOutChansConnected();
    const double gain = GetParam(kGain)->Value();
    for (int c = 0; c < lastOutConnected; ++c) {
      const double* in = inputs[lastInConnected > 0 ? c % lastInConnected : 0];
      for (int i = 0; i < nFrames; ++i) outputs[c][i] = in[i] * gain;
    }
  }

  void ResetProcessing() override { ++resets; }
  void RunIdleTasks() override { ++idleTicks; }

  // Appended in call order. The tests clear it to isolate one step.
  std::vector<Change> changes;
  // Called after each recorded change. The tests use it to make an edit from inside a host event.
  std::function<void(int, ParamSource)> onChange;
  // One entry per ProcessAudioBlock call; their sum is the number of frames passed to the plug-in.
  std::vector<int> pieces;
  // Starts at -1 so that "never processed" can be told apart from zero connected channels.
  int lastInConnected = -1;
  int lastOutConnected = -1;
  int resets = 0;
  int idleTicks = 0;
};

// A host record with the extensions a plug-in asks for; each can be withheld.
// Flushes asked for while the instance is inactive run at once on the asking
// thread, as the reference host does.
class ClapFakeHost {
public:
  // When a flag is false, GetExtension withholds that extension. The flags are read on each
  // lookup.
  struct Options {
    bool params = true;
    bool latency = true;
    bool gui = true;
    bool timers = true;
    bool fds = true;
    bool threadCheck = true;
    bool log = true;
  };

  // Set `options` before the plug-in's init to withhold extensions.
  ClapFakeHost() {
    record.clapVersion = clap::kVersion;
    // Lets the static callbacks find this object through Self. The record holds this address, so
    // the host must stay where it is once attached.
    record.hostData = this;
    record.name = "FakeHost";
    record.vendor = "";
    record.url = "";
    record.version = "1.0";
    record.getExtension = &ClapFakeHost::GetExtension;
    // Only counted. Process and callback requests below are ignored.
    record.requestRestart = [](const clap::Host* h) { Self(h)->restarts++; };
    record.requestProcess = [](const clap::Host*) {};
    record.requestCallback = [](const clap::Host*) {};
  }

  // Attaches and initialises the plug-in; the host keeps a pointer to it.
  void Attach(IPlugCLAP& p) {
    // Kept so that the flush callback can reach the plug-in; it is null until Attach.
    plug = &p;
    p.AttachHost(&record, nullptr);
  }

  // Every event the plug-in pushed into a list of this host, as text.
  std::vector<std::string> events;
  std::vector<std::string> logs;
  // Indexed by timer id. Registering appends and returns the index, and unregistering sets the
  // period to 0 instead of erasing it, so ids stay valid and a test can see a timer was released.
  std::vector<uint32_t> timerPeriods;
  // Registered descriptors in order. Unregistering erases the first match.
  std::vector<int> fdsWatched;
  int restarts = 0;
  int flushRequests = 0;
  int latencyChanges = 0;
  // Counts only rescans that carry the values flag, which a successful state load sends.
  int valueRescans = 0;
  // One width and height pair per resize request from the plug-in.
  std::vector<std::pair<uint32_t, uint32_t>> resizeRequests;
  bool mainThread = true;   // what the thread check answers
  bool audioThread = false; // what the thread check answers
  // When true, a flush requested while the plug-in is inactive runs at once into events; when
  // false, the request is only counted.
  bool flushAtOnce = true;

  clap::Host record{};
  IPlugCLAP* plug = nullptr;
  Options options;

  // An output list that records into `events`.
  clap::OutputEvents OutList() {
    // The list's context is this host. Each pushed event is recorded and accepted, so this list
    // never refuses.
    return {this, [](const clap::OutputEvents* list, const clap::EventHeader* e) {
              static_cast<ClapFakeHost*>(list->ctx)->Record(*e);
              return true;
            }};
  }

  // Only parameter values and gesture begin and end are kept; other event types are dropped. Id 9
  // with value 1 at time 0 prints "value 9 1 @0".
  void Record(const clap::EventHeader& e) {
    if (e.type == clap::kEventParamValue) {
      // Safe to reinterpret after the type check because, under CLAP's layout, a CLAP event begins
      // with its header.
      const auto& v = reinterpret_cast<const clap::EventParamValue&>(e);
      events.push_back("value " + std::to_string(v.paramId) + " " + Number(v.value) + " @" +
                       std::to_string(e.time));
    } else if (e.type == clap::kEventParamGestureBegin || e.type == clap::kEventParamGestureEnd) {
      const auto& g = reinterpret_cast<const clap::EventParamGesture&>(e);
      events.push_back(std::string(e.type == clap::kEventParamGestureBegin ? "begin " : "end ") +
                       std::to_string(g.paramId));
    }
  }

  // %g drops trailing zeros and keeps six significant digits, so 2000.0 prints "2000", 0.5 prints
  // "0.5" and 1500000 prints "1.5e+06".
  static std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
  }

private:
  static ClapFakeHost* Self(const clap::Host* h) { return static_cast<ClapFakeHost*>(h->hostData); }

  // The tables are shared by every host in the process. Each callback finds its own host through
  // hostData, so hosts keep separate records.
  static const void* GetExtension(const clap::Host* h, const char* id) {
    // Only supplies clear and requestFlush to paramsCounting; this table is never returned itself.
    static const clap::HostParams params{
        [](const clap::Host*, uint32_t) {}, [](const clap::Host*, clap::Id, uint32_t) {},
        [](const clap::Host* host) {
          ClapFakeHost* self = Self(host);
          ++self->flushRequests;
          // Every request is counted, but the flush runs only when allowed, attached and inactive.
          // An active plug-in must deliver its events in its next process call instead.
          if (!self->flushAtOnce || self->plug == nullptr || self->plug->IsActive()) return;
          clap::OutputEvents out = self->OutList();
          const auto* ext =
              static_cast<const clap::PluginParams*>(self->plug->GetExtension(clap::kExtParams));
          // No input events are passed. The output lands in events on the calling thread.
          ext->flush(self->plug->ClapPlugin(), nullptr, &out);
        }};
    // Same callbacks as params, except that rescan requests carrying the values flag are counted.
    static const clap::HostParams paramsCounting{[](const clap::Host* host, uint32_t flags) {
                                                   if (flags & clap::kParamRescanValues)
                                                     ++Self(host)->valueRescans;
                                                 },
                                                 params.clear, params.requestFlush};
    static const clap::HostLatency latency{
        [](const clap::Host* host) { ++Self(host)->latencyChanges; }};
    // Only resize requests are recorded; the other callbacks accept and do nothing.
    static const clap::HostGui gui{[](const clap::Host*) {},
                                   [](const clap::Host* host, uint32_t w, uint32_t hgt) {
                                     Self(host)->resizeRequests.emplace_back(w, hgt);
                                     return true;
                                   },
                                   [](const clap::Host*) { return true; },
                                   [](const clap::Host*) { return true; },
                                   [](const clap::Host*, bool) {}};
    static const clap::HostTimerSupport timers{
        [](const clap::Host* host, uint32_t period, clap::Id* id) {
          ClapFakeHost* self = Self(host);
          *id = static_cast<clap::Id>(self->timerPeriods.size());
          self->timerPeriods.push_back(period);
          return true;
        },
        [](const clap::Host* host, clap::Id id) {
          ClapFakeHost* self = Self(host);
          // An id past the end is refused. An id already released is accepted again and stays at
          // 0.
          if (id >= self->timerPeriods.size()) return false;
          self->timerPeriods[id] = 0;
          return true;
        }};
    // Registering ignores the flags, and modifying accepts anything. Unregistering returns false
    // for a descriptor not being watched.
    static const clap::HostPosixFdSupport fds{[](const clap::Host* host, int fd, uint32_t) {
                                                Self(host)->fdsWatched.push_back(fd);
                                                return true;
                                              },
                                              [](const clap::Host*, int, uint32_t) { return true; },
                                              [](const clap::Host* host, int fd) {
                                                auto& watched = Self(host)->fdsWatched;
                                                for (auto it = watched.begin(); it != watched.end();
                                                     ++it)
                                                  if (*it == fd) {
                                                    watched.erase(it);
                                                    return true;
                                                  }
                                                return false;
                                              }};
    static const clap::HostThreadCheck threadCheck{
        [](const clap::Host* host) { return Self(host)->mainThread; },
        [](const clap::Host* host) { return Self(host)->audioThread; }};
    static const clap::HostLog log{[](const clap::Host* host, int32_t, const char* message) {
      Self(host)->logs.push_back(message);
    }};
    // Read on every lookup, so a flag changed after attach affects later requests.
    const Options& o = Self(h)->options;
    // Copied so that the comparisons below compare contents rather than pointers.
    const std::string name = id;
    if (name == clap::kExtParams && o.params) return &paramsCounting;
    if (name == clap::kExtLatency && o.latency) return &latency;
    if (name == clap::kExtGui && o.gui) return &gui;
    if (name == clap::kExtTimerSupport && o.timers) return &timers;
    if (name == clap::kExtPosixFdSupport && o.fds) return &fds;
    if (name == clap::kExtThreadCheck && o.threadCheck) return &threadCheck;
    if (name == clap::kExtLog && o.log) return &log;
    return nullptr;
  }
};
