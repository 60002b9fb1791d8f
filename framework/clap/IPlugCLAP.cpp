/*
 * This adapts the plug-in to the CLAP ABI. The constructor fills the plugin record with thunks,
 * and each thunk finds the instance through FromPlugin and forwards the call to a member. Init
 * looks up the host's extensions, and Activate fixes the rate and the largest block. Process
 * splits each block at its events' sample times, applies parameter events between the pieces, and
 * drains the plug-in's own edits into the host's output list. A thread-local scope tells SendEdit
 * when a process or flush call for this instance is running on the current thread, so edits can go
 * straight into that call's list; otherwise they wait in the queue and a flush is requested.
 */
#include "framework/clap/IPlugCLAP.h"

#include "framework/ByteBlock.h"
#include "framework/ChunkWithBypass.h"
#include "framework/EditorThread.h"
#include "framework/HostParamInfo.h"
#include "framework/ParamValueText.h"
#include "framework/SilentChannel.h"
#include "framework/clap/ClapHeadlessEditor.h"
#include "framework/graphics/PlatformGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

using namespace clap;

namespace {

// The instance whose process or flush call runs on this thread, with that
// call's output list: edits made meanwhile go straight into it.
struct HostCallScope {
  const IPlugCLAP* instance = nullptr;
  const OutputEvents* out = nullptr;
  // This is the sample time given to edits pushed directly. Process moves it to each event's
  // position as it applies that event.
  uint32_t time = 0;
};
// Because the scope is thread-local, an edit made on the editor thread while the audio thread is
// inside Process is queued rather than written into that call's list.
thread_local HostCallScope currentCall;

class HostCallGuard {
public:
  // The guard saves the scope it replaces and restores it in the destructor, so a call nested
  // inside another on the same thread leaves the outer call's scope as it was.
  HostCallGuard(const IPlugCLAP* instance, const OutputEvents* out) : previous(currentCall) {
    currentCall = {instance, out, 0};
  }
  ~HostCallGuard() { currentCall = previous; }
  // A copy would restore the saved scope twice.
  HostCallGuard(const HostCallGuard&) = delete;
  HostCallGuard& operator=(const HostCallGuard&) = delete;

private:
  HostCallScope previous;
};

constexpr const char* kBypassName = "Bypass";
constexpr const char* kBypassOffText = "Off";
constexpr const char* kBypassOnText = "On";

// This writes at most capacity - 1 bytes plus a terminator, and nothing when dest is null or
// capacity is 0. For example, with capacity 4 and a text of "ab" followed by a two-byte character,
// n starts at 3, which is a continuation byte, so it backs off to 2 and writes "ab".
void CopyText(char* dest, size_t capacity, const std::string& text) {
  if (dest == nullptr || capacity == 0) return;
  // Cut at a character boundary of the UTF-8 text.
  size_t n = std::min(text.size(), capacity - 1);
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(dest, text.data(), n);
  dest[n] = '\0';
}

// --- Thunks: the record's functions call the instance behind it ---

IPlugCLAP* Self(const Plugin* p) {
  // A record not made by this class gives null, and every thunk then returns its failure value.
  return IPlugCLAP::FromPlugin(p);
}

bool PluginInit(const Plugin* p) {
  IPlugCLAP* self = Self(p);
  return self && self->Init();
}

void PluginDestroy(const Plugin* p) {
  IPlugCLAP* self = Self(p);
  if (self == nullptr) return;
  // Teardown runs while the instance still exists, because closing the editor and unregistering
  // the timer both use it.
  self->Teardown();
  delete self;
}

bool PluginActivate(const Plugin* p, double rate, uint32_t minFrames, uint32_t maxFrames) {
  IPlugCLAP* self = Self(p);
  return self && self->Activate(rate, minFrames, maxFrames);
}

void PluginDeactivate(const Plugin* p) {
  if (IPlugCLAP* self = Self(p)) self->Deactivate();
}

bool PluginStartProcessing(const Plugin* p) {
  IPlugCLAP* self = Self(p);
  return self && self->StartProcessing();
}

void PluginStopProcessing(const Plugin* p) {
  if (IPlugCLAP* self = Self(p)) self->StopProcessing();
}

void PluginReset(const Plugin* p) {
  if (IPlugCLAP* self = Self(p)) self->Reset();
}

int32_t PluginProcess(const Plugin* p, const Process* process) {
  IPlugCLAP* self = Self(p);
  // A null process record counts as a processing error.
  if (self == nullptr || process == nullptr) return kProcessError;
  return self->Process(*process);
}

const void* PluginGetExtension(const Plugin* p, const char* id) {
  IPlugCLAP* self = Self(p);
  return self && id ? self->GetExtension(id) : nullptr;
}

void PluginOnMainThread(const Plugin* p) {
  if (IPlugCLAP* self = Self(p)) self->OnMainThread();
}

uint32_t ParamsCount(const Plugin* p) {
  IPlugCLAP* self = Self(p);
  return self ? self->ParamCount() : 0;
}

bool ParamsGetInfo(const Plugin* p, uint32_t index, ParamInfo* info) {
  IPlugCLAP* self = Self(p);
  return self && info && self->ParamInfo(index, *info);
}

bool ParamsGetValue(const Plugin* p, Id id, double* value) {
  IPlugCLAP* self = Self(p);
  return self && value && self->ParamValue(id, *value);
}

bool ParamsValueToText(const Plugin* p, Id id, double value, char* buffer, uint32_t capacity) {
  IPlugCLAP* self = Self(p);
  return self && self->ParamValueToText(id, value, buffer, capacity);
}

bool ParamsTextToValue(const Plugin* p, Id id, const char* text, double* value) {
  IPlugCLAP* self = Self(p);
  return self && text && value && self->ParamTextToValue(id, text, *value);
}

void ParamsFlush(const Plugin* p, const InputEvents* in, const OutputEvents* out) {
  if (IPlugCLAP* self = Self(p)) self->Flush(in, out);
}

bool StateSave(const Plugin* p, const OStream* stream) {
  IPlugCLAP* self = Self(p);
  return self && stream && stream->write && self->SaveState(stream);
}

bool StateLoad(const Plugin* p, const IStream* stream) {
  IPlugCLAP* self = Self(p);
  return self && stream && stream->read && self->LoadState(stream);
}

uint32_t AudioPortsCount(const Plugin* p, bool isInput) {
  IPlugCLAP* self = Self(p);
  return self ? self->AudioPortCount(isInput) : 0;
}

bool AudioPortsGet(const Plugin* p, uint32_t index, bool isInput, AudioPortInfo* info) {
  IPlugCLAP* self = Self(p);
  return self && info && self->AudioPortInfo(index, isInput, *info);
}

uint32_t LatencyGet(const Plugin* p) {
  IPlugCLAP* self = Self(p);
  // A negative latency is reported as 0.
  return self ? static_cast<uint32_t>(std::max(self->GetLatency(), 0)) : 0;
}

bool HeadlessPerform(const Plugin* p, const HeadlessEditorRequest* request) {
  IPlugCLAP* self = Self(p);
  return self && self->HeadlessRequest(request);
}

// These tables are shared by every instance; each function finds its instance from the Plugin
// pointer the host passes back.
const PluginParams kParamsExtension{ParamsCount,       ParamsGetInfo,     ParamsGetValue,
                                    ParamsValueToText, ParamsTextToValue, ParamsFlush};
const PluginState kStateExtension{StateSave, StateLoad};
const PluginAudioPorts kAudioPortsExtension{AudioPortsCount, AudioPortsGet};
const PluginLatency kLatencyExtension{LatencyGet};
const PluginHeadlessEditor kHeadlessExtension{HeadlessPerform};

} // namespace

// The editor's tables live in IPlugCLAPGui.cpp.
extern const PluginGui kClapGuiExtension;
extern const PluginTimerSupport kClapTimerExtension;
extern const PluginPosixFdSupport kClapFdExtension;

IPlugCLAP::IPlugCLAP(const InstanceInfo& info, const PluginConfig& config)
    : IPlugAPIBase(config), IPlugProcessor(config), instanceInfo(info) {
  // The descriptor stays null until AttachHost, and pluginData is how FromPlugin gets back to this
  // object.
  plugin.desc = nullptr;
  plugin.pluginData = this;
  plugin.init = PluginInit;
  plugin.destroy = PluginDestroy;
  plugin.activate = PluginActivate;
  plugin.deactivate = PluginDeactivate;
  plugin.startProcessing = PluginStartProcessing;
  plugin.stopProcessing = PluginStopProcessing;
  plugin.reset = PluginReset;
  plugin.process = PluginProcess;
  plugin.getExtension = PluginGetExtension;
  plugin.onMainThread = PluginOnMainThread;

  // The ports follow the buses of the channel-I/O text: as many as the most
  // any configuration has, each as wide as any configuration makes it.
  const std::vector<IOConfig>& configs = IOConfigs();
  for (int dir = 0; dir < 2; ++dir) {
    const bool input = dir == 0;
    auto& widths = input ? inPortWidths : outPortWidths;
    // The port count is capped at kMaxPorts.
    const int count = std::min(MaxBuses(configs, input), kMaxPorts);
    int offset = 0;
    for (int b = 0; b < count; ++b) {
      int width = 0;
      for (const IOConfig& c : configs) width = std::max(width, c.BusChannels(input, b));
      // Ports share kMaxChannels channels in total, so a late port shrinks, possibly to 0. For
      // example, if one configuration gives bus 0 one channel and another gives it two, port 0 is
      // two wide.
      width = std::min(width, kMaxChannels - offset);
      widths.push_back(width);
      offset += width;
    }
  }
}

IPlugCLAP::~IPlugCLAP() {
  plugin.pluginData = nullptr;
}

void IPlugCLAP::Teardown() {
  // A host may destroy the instance with the editor or the timers still there.
  GuiDestroy();
  UnregisterIdleTimer();
}

IPlugCLAP* IPlugCLAP::FromPlugin(const Plugin* p) {
  // A record is recognised by its init slot pointing at PluginInit.
  if (p == nullptr || p->init != PluginInit) return nullptr;
  return static_cast<IPlugCLAP*>(p->pluginData);
}

void IPlugCLAP::AttachHost(const Host* hostRecord, const PluginDescriptor* descriptor) {
  // Init's extension lookups go through this record, and before AttachHost they all come back
  // null.
  host = hostRecord;
  plugin.desc = descriptor;
}

template <typename T> const T* IPlugCLAP::HostExtension(const char* id) const {
  if (host == nullptr || host->getExtension == nullptr) return nullptr;
  const T* table = static_cast<const T*>(host->getExtension(host, id));
  if (table == nullptr) return nullptr;
  // A table with an empty slot counts as absent.
  const auto* slots = reinterpret_cast<const void* const*>(table);
  for (size_t i = 0; i < sizeof(T) / sizeof(void*); ++i)
    if (slots[i] == nullptr) return nullptr;
  return table;
}

bool IPlugCLAP::OffMainThread(const char* call) const {
  // Without the host's thread-check extension, every call is accepted.
  if (hostThreadCheck == nullptr || hostThreadCheck->isMainThread(host)) return false;
  Log(kLogHostMisbehaving, (std::string(call) + " called off the main thread; refused").c_str());
  return true;
}

void IPlugCLAP::Log(int32_t severity, const char* message) const {
  if (hostLog) hostLog->log(host, severity, message);
}

// --- Life cycle ---

bool IPlugCLAP::Init() {
  // A second Init succeeds without repeating the lookups.
  if (initialized) return true;
  hostParams = HostExtension<HostParams>(kExtParams);
  hostLatency = HostExtension<HostLatency>(kExtLatency);
  hostGui = HostExtension<HostGui>(kExtGui);
  hostTimers = HostExtension<HostTimerSupport>(kExtTimerSupport);
  hostFds = HostExtension<HostPosixFdSupport>(kExtPosixFdSupport);
  hostThreadCheck = HostExtension<HostThreadCheck>(kExtThreadCheck);
  hostLog = HostExtension<HostLog>(kExtLog);
  if (host && host->name) IPlugAPIBase::SetHost(host->name, 0);
  // The host's main thread is the editor's and the idle timer's.
  GetTimer().AdoptCurrentThread();
  OnParamReset(kReset);
  // After the reset, each parameter's integer flag is recorded for truncation.
  DescribeParamSteps();
  initialized = true;
  // Hosts such as those built on the clap-helpers library ask for the
  // plug-in's extensions only after init returns, and take no timer before:
  // the idle timer is registered by the first main-thread call after init,
  // the callback asked for here, activate or the editor's create.
  if (hostTimers && host->requestCallback) host->requestCallback(host);
  return true;
}

void IPlugCLAP::OnMainThread() {
  if (OffMainThread("on_main_thread")) return;
  // A repeated callback leaves an already registered timer alone.
  RegisterIdleTimer();
}

void IPlugCLAP::DescribeParamSteps() {
  // The table holds one entry per parameter, set to 1 for integer parameters; ApplyEvent and
  // ParamValueToText read it to truncate values.
  integerParams.assign(static_cast<size_t>(NParams()), 0);
  for (int i = 0; i < NParams(); ++i)
    integerParams[static_cast<size_t>(i)] = DescribeHostParam(*GetParam(i), i).integer ? 1 : 0;
}

void IPlugCLAP::RegisterIdleTimer() {
  // Registration waits for Init and needs the host's timer extension. It happens only once, so
  // on_main_thread, activate and the editor can all call it.
  if (!initialized || hostTimers == nullptr || idleTimerId != kInvalidId) return;
  Id id = kInvalidId;
  // On failure idleTimerId stays invalid, so a later call tries again.
  if (hostTimers->registerTimer(host, IdleTimer::kPeriodMs, &id)) idleTimerId = id;
}

void IPlugCLAP::UnregisterIdleTimer() {
  if (hostTimers == nullptr || idleTimerId == kInvalidId) return;
  hostTimers->unregisterTimer(host, idleTimerId);
  idleTimerId = kInvalidId;
}

bool IPlugCLAP::Activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames) {
  if (OffMainThread("activate")) return false;
  // A NaN rate fails both comparisons and is refused. So are a second activate, a maxFrames of 0,
  // and minFrames above maxFrames, for example 512 and 256.
  if (active || !(sampleRate >= kMinSampleRate && sampleRate <= kMaxSampleRate) || maxFrames < 1 ||
      minFrames > maxFrames || maxFrames > static_cast<uint32_t>(INT32_MAX))
    return false;
  // The step table is filled here if it is still empty.
  if (integerParams.empty()) DescribeParamSteps();
  RegisterIdleTimer();
  // While activating is set, a latency change reported during the steps below reaches the host at
  // once instead of waiting.
  activating = true;
  SetSampleRate(sampleRate);
  activeMaxFrames = maxFrames;
  // The processor's block size is capped at kMaxPreparedBlock, while activeMaxFrames keeps the
  // host's full maximum for the check in Process.
  SetBlockSize(static_cast<int>(std::min<uint32_t>(maxFrames, kMaxPreparedBlock)));
  ResetProcessing();
  // A latency change waits for an activation to be reported.
  if (latencyChangePending.exchange(false) && hostLatency) hostLatency->changed(host);
  activating = false;
  active = true;
  return true;
}

void IPlugCLAP::Deactivate() {
  if (OffMainThread("deactivate")) return;
  active = false;
  // Processing stops as well, so StartProcessing fails until the next activate.
  processing = false;
}

bool IPlugCLAP::StartProcessing() {
  if (!active) return false;
  processing = true;
  return true;
}

void IPlugCLAP::StopProcessing() {
  processing = false;
  ResetProcessing();
}

void IPlugCLAP::Reset() {
  ResetProcessing();
}

// The thunk has already ruled out a null id.
const void* IPlugCLAP::GetExtension(const char* id) const {
  if (std::strcmp(id, kExtParams) == 0) return &kParamsExtension;
  if (std::strcmp(id, kExtState) == 0) return &kStateExtension;
  if (std::strcmp(id, kExtAudioPorts) == 0) return &kAudioPortsExtension;
  if (std::strcmp(id, kExtLatency) == 0) return &kLatencyExtension;
  if (std::strcmp(id, kExtHeadlessEditor) == 0) return &kHeadlessExtension;
  // The idle timer runs with or without an editor.
  if (std::strcmp(id, kExtTimerSupport) == 0) return &kClapTimerExtension;
  // Without an editor the gui and fd tables are withheld, so the host sees no editor.
  if (!CanOpenEditor() || !PlatformHasEditorWindow()) return nullptr;
  if (std::strcmp(id, kExtGui) == 0) return &kClapGuiExtension;
  if (std::strcmp(id, kExtPosixFdSupport) == 0) return &kClapFdExtension;
  return nullptr;
}

// --- Processing ---

template <typename Sample> void IPlugCLAP::GatherChannels(const clap::Process& p) {
  // Channels are laid out port after port, each port as wide as the host
  // gives it (at most as declared) or, when the host leaves it out, as
  // declared: a channel keeps its index whether or not the host gives the
  // ports before it, and a host's mono ports lie side by side.
  for (int dir = 0; dir < 2; ++dir) {
    const bool input = dir == 0;
    const auto& widths = input ? inPortWidths : outPortWidths;
    auto& channels = HostChannels<Sample>(input);
    const AudioBuffer* buffers = input ? p.audioInputs : p.audioOutputs;
    // Null buffers count as no ports given.
    const uint32_t given = buffers ? (input ? p.audioInputsCount : p.audioOutputsCount) : 0;
    int offset = 0;
    int connected = 0;
    for (size_t port = 0; port < widths.size(); ++port) {
      const int width = widths[port];
      Sample** hostChannels = nullptr;
      int hostWidth = 0;
      if (port < given) {
        const AudioBuffer& buffer = buffers[port];
        if constexpr (std::is_same_v<Sample, float>)
          hostChannels = buffer.data32;
        else
          hostChannels = buffer.data64;
        // Width is capped at 64, the number of bits in constantMask, and a null pointer array
        // counts as width 0.
        hostWidth =
            hostChannels ? static_cast<int>(std::min<uint32_t>(buffer.channelCount, 64)) : 0;
      }
      const int taken = std::min(width, hostWidth);
      // An absent or empty host port keeps its declared width of null channels, so later indices
      // do not move. For example, with widths {2,2} and no port 0 given, port 1 lies at 2 and 3;
      // if port 0 is given mono, port 1 lies at 1 and 2.
      const int laid = hostWidth > 0 ? taken : width;
      for (int c = 0; c < laid; ++c)
        channels[static_cast<size_t>(offset + c)] = c < taken ? hostChannels[c] : nullptr;
      // Connected ends at the last channel the host gave, counting any null gaps before it.
      if (taken > 0) connected = offset + taken;
      if (!input && port < given) {
        // Every output channel is written: ours by the plug-in, extra ones with silence.
        p.audioOutputs[port].constantMask = 0;
        // Host channels beyond the declared width are filled with zeros for the whole block.
        for (int c = width; c < hostWidth; ++c)
          if (hostChannels[c])
            std::fill(hostChannels[c], hostChannels[c] + p.framesCount, Sample(0));
      }
      offset += laid;
    }
    // The rest of the table is nulled so pointers from an earlier block do not remain.
    for (int c = offset; c < kMaxChannels; ++c) channels[static_cast<size_t>(c)] = nullptr;
    (input ? inConnected : outConnected) = connected;
  }
}

template <typename Sample>
std::array<Sample*, IPlugCLAP::kMaxChannels>& IPlugCLAP::HostChannels(bool input) {
  if constexpr (std::is_same_v<Sample, float>)
    return input ? in32 : out32;
  else
    return input ? in64 : out64;
}

template <typename Sample>
std::array<Sample*, IPlugCLAP::kMaxChannels>& IPlugCLAP::PieceChannels(bool input) {
  if constexpr (std::is_same_v<Sample, float>)
    return input ? pieceIn32 : pieceOut32;
  else
    return input ? pieceIn64 : pieceOut64;
}

// Each channel pointer is moved start samples in, a null stays null, and end - start frames are
// processed.
template <typename Sample> void IPlugCLAP::ProcessRange(uint32_t start, uint32_t end) {
  if (end <= start) return;
  Sample** ins = HostChannels<Sample>(true).data();
  Sample** outs = HostChannels<Sample>(false).data();
  Sample** pieceIns = PieceChannels<Sample>(true).data();
  Sample** pieceOuts = PieceChannels<Sample>(false).data();
  const int nIns = MaxNChannels(true);
  const int nOuts = MaxNChannels(false);
  for (int c = 0; c < nIns; ++c) pieceIns[c] = ins[c] ? ins[c] + start : nullptr;
  for (int c = 0; c < nOuts; ++c) pieceOuts[c] = outs[c] ? outs[c] + start : nullptr;
  ProcessBuffers(pieceIns, nIns, pieceOuts, nOuts, end - start);
}

template <typename Sample> void IPlugCLAP::MarkSilentOutputs(const clap::Process& p) {
  if (p.audioOutputs == nullptr) return;
  const uint32_t ports =
      std::min<uint32_t>(p.audioOutputsCount, static_cast<uint32_t>(outPortWidths.size()));
  for (uint32_t port = 0; port < ports; ++port) {
    AudioBuffer& buffer = p.audioOutputs[port];
    Sample** channels;
    if constexpr (std::is_same_v<Sample, float>)
      channels = buffer.data32;
    else
      channels = buffer.data64;
    if (channels == nullptr) continue;
    uint64_t constant = 0;
    const uint32_t width = std::min<uint32_t>(buffer.channelCount, 64);
    for (uint32_t c = 0; c < width; ++c)
      if (ZeroIfSilent(channels[c], p.framesCount)) constant |= uint64_t{1} << c;
    buffer.constantMask = constant;
  }
}

void IPlugCLAP::ApplyEvent(const EventHeader& header) {
  // Only core parameter value events of full size are applied here; gestures and other events are
  // skipped.
  if (header.spaceId != kCoreEventSpace || header.type != kEventParamValue ||
      header.size < sizeof(EventParamValue))
    return;
  const auto& event = reinterpret_cast<const EventParamValue&>(header);
  // NaN and infinite values are ignored.
  if (!std::isfinite(event.value)) return;
  if (event.paramId == BypassParamId()) {
    // Any value of 0.5 or more switches bypass on.
    SetBypassed(event.value >= 0.5);
    return;
  }
  // Unknown ids are dropped.
  if (event.paramId >= static_cast<Id>(NParams())) return;
  const int index = static_cast<int>(event.paramId);
  IParam* param = GetParam(index);
  double plain = std::clamp(event.value, param->MinValue(), param->MaxValue());
  // Stepped values are whole numbers: the host's fraction is cut off.
  if (static_cast<size_t>(index) < integerParams.size() &&
      integerParams[static_cast<size_t>(index)])
    plain = std::trunc(plain);
  SetParameterFromHost(index, param->NormalizeValue(plain));
  // The time is capped at INT32_MAX to fit the int argument.
  OnParamChange(index, kHost, static_cast<int>(std::min<uint32_t>(header.time, INT32_MAX)));
}

void IPlugCLAP::ApplyInputEvents(const InputEvents* in) {
  if (in == nullptr || in->size == nullptr || in->get == nullptr) return;
  const uint32_t count = in->size(in);
  for (uint32_t i = 0; i < count; ++i)
    if (const EventHeader* header = in->get(in, i)) ApplyEvent(*header);
}

int32_t IPlugCLAP::Process(const clap::Process& p) {
  // A block longer than activation allowed is refused before anything is
  // touched; the host discards the output.
  if (!active || p.framesCount > activeMaxFrames) return kProcessError;
  // The guard is set before the first drain, so edits made while this call runs go straight into
  // p.outEvents.
  HostCallGuard guard(this, p.outEvents);
  // This call empties the queue, so a later queued edit may request a flush again.
  flushRequested = false;
  // Edits queued before this call go out at sample 0, ahead of those made during the block.
  edits.Drain(p.outEvents, 0);

  // The sample size of the main output decides; the ports share it.
  const AudioBuffer* mainOut =
      p.audioOutputs && p.audioOutputsCount > 0 ? &p.audioOutputs[0] : nullptr;
  // The 64-bit path is taken only when the main output has data64 and no data32; a block without
  // outputs uses float.
  use64 = mainOut && mainOut->data32 == nullptr && mainOut->data64 != nullptr;
  if (use64)
    GatherChannels<double>(p);
  else
    GatherChannels<float>(p);
  SetChannelsConnected(inConnected, outConnected);

  // The block is processed in pieces between the events' samples.
  const uint32_t frames = p.framesCount;
  uint32_t position = 0;
  const InputEvents* in = p.inEvents;
  const uint32_t count = in && in->size && in->get ? in->size(in) : 0;
  for (uint32_t i = 0; i < count; ++i) {
    const EventHeader* header = in->get(in, i);
    if (header == nullptr) continue;
    // Clamping keeps the times in order and inside the block. For example, with 256 frames and
    // times 10, 5 and 300, samples 0 to 10 are processed, the first two events apply at 10,
    // samples 10 to 256 follow, and the last event applies at 256.
    const uint32_t time = std::clamp(header->time, position, frames);
    if (time > position) {
      if (use64)
        ProcessRange<double>(position, time);
      else
        ProcessRange<float>(position, time);
      position = time;
    }
    // Edits made while this event is applied go out at this sample.
    currentCall.time = position;
    ApplyEvent(*header);
  }
  if (use64) {
    ProcessRange<double>(position, frames);
    MarkSilentOutputs<double>(p);
  } else {
    ProcessRange<float>(position, frames);
    MarkSilentOutputs<float>(p);
  }
  // Edits the list refused, or that were queued during the block, go out at the last event's
  // position.
  edits.Drain(p.outEvents, currentCall.time);
  return kProcessContinue;
}

void IPlugCLAP::Flush(const InputEvents* in, const OutputEvents* out) {
  // When inactive, flush must come on the main thread; while active it is accepted from any
  // thread.
  if (!active && OffMainThread("params.flush")) return;
  HostCallGuard guard(this, out);
  flushRequested = false;
  // Draining before and after applying the input keeps queued edits ahead of any made while
  // applying it.
  edits.Drain(out, 0);
  ApplyInputEvents(in);
  edits.Drain(out, 0);
}

// --- Edits from the plug-in side ---

void IPlugCLAP::SendEdit(const ClapEditQueue::Edit& edit) {
  // Edits go direct only when this thread is running a call for this same instance.
  if (currentCall.instance == this && currentCall.out != nullptr) {
    // Edits already waiting go first, so that the host sees them in order.
    edits.Drain(currentCall.out, currentCall.time);
    // The event is pushed directly only if the queue emptied, which keeps the order.
    if (edits.Empty() && ClapEditQueue::PushEvent(currentCall.out, edit, currentCall.time)) return;
    // A list that is full keeps it for the next call; the audio thread never waits for the lock.
    edits.TryPush(edit);
    return;
  }
  edits.Push(edit);
}

void IPlugCLAP::RequestFlush() {
  // No request is made during this instance's own call, without the host's params extension, or
  // when nothing is queued.
  if (currentCall.instance == this || hostParams == nullptr || edits.Empty()) return;
  // Never from the audio thread: the next process call takes the edits.
  if (hostThreadCheck && hostThreadCheck->isAudioThread(host)) return;
  // Only one request is outstanding until the next process or flush clears the flag.
  if (flushRequested.exchange(true)) return;
  hostParams->requestFlush(host);
}

void IPlugCLAP::InformHostOfParamChange(int paramIdx, double normalizedValue, bool edit) {
  const IParam* param = GetParam(paramIdx);
  // Before init the host does not know the instance yet.
  if (!initialized || param == nullptr) return;
  // The normalized value is clamped to 0..1, and the plain value to the parameter's range.
  const double plain = std::clamp(param->DenormalizeValue(std::clamp(normalizedValue, 0.0, 1.0)),
                                  param->MinValue(), param->MaxValue());
  const Id id = static_cast<Id>(paramIdx);
  // A single edit is wrapped in its own begin and end, unless InHostGesture reports the parameter
  // already in a gesture.
  const bool complete = edit && !InHostGesture(paramIdx);
  if (complete) SendEdit({kEventParamGestureBegin, id, 0.0});
  SendEdit({kEventParamValue, id, plain});
  if (complete) SendEdit({kEventParamGestureEnd, id, 0.0});
  RequestFlush();
}

void IPlugCLAP::InformHostOfBeginEdit(int paramIdx) {
  if (!initialized || paramIdx < 0 || paramIdx >= NParams()) return;
  SendEdit({kEventParamGestureBegin, static_cast<Id>(paramIdx), 0.0});
  RequestFlush();
}

void IPlugCLAP::InformHostOfEndEdit(int paramIdx) {
  if (!initialized || paramIdx < 0 || paramIdx >= NParams()) return;
  SendEdit({kEventParamGestureEnd, static_cast<Id>(paramIdx), 0.0});
  RequestFlush();
}

void IPlugCLAP::InformHostOfLatencyChange(int) {
  // The host hears of a latency change only while activating.
  if (activating && hostLatency) {
    hostLatency->changed(host);
    return;
  }
  // Otherwise the change waits for the next Activate, and an active instance asks the host for a
  // restart so that one comes.
  latencyChangePending = true;
  if (active && host && host->requestRestart) host->requestRestart(host);
}

// --- Parameters ---

bool IPlugCLAP::ParamInfo(uint32_t index, clap::ParamInfo& info) const {
  // Valid indices run up to ParamCount() - 1, and index NParams() is the bypass switch.
  if (index >= ParamCount()) return false;
  // Zeroing leaves unset fields, such as the bypass entry's module, empty.
  std::memset(&info, 0, sizeof info);
  info.id = index;
  info.cookie = nullptr;
  if (index == static_cast<uint32_t>(NParams())) {
    // The host bypass: a switch, merged with the host's own bypass button.
    info.flags = kParamIsStepped | kParamIsEnum | kParamIsAutomatable | kParamIsBypass;
    CopyText(info.name, sizeof info.name, kBypassName);
    info.minValue = 0.0;
    info.maxValue = 1.0;
    info.defaultValue = 0.0;
    return true;
  }
  const HostParamInfo described =
      DescribeHostParam(*GetParam(static_cast<int>(index)), static_cast<int>(index));
  uint32_t flags = 0;
  // Stepped parameters are whole numbers in this interface; a stepped one with
  // other steps is shown continuous and its steps are the plug-in's to keep.
  if (described.integer) flags |= kParamIsStepped;
  // Only an integer list is marked as an enum.
  if (described.integer && described.isList) flags |= kParamIsEnum;
  if (described.automatable) flags |= kParamIsAutomatable;
  info.flags = flags;
  CopyText(info.name, sizeof info.name, described.name);
  CopyText(info.module, sizeof info.module, described.group);
  info.minValue = described.minValue;
  info.maxValue = described.maxValue;
  // The default is clamped so it never lies outside the reported range.
  info.defaultValue = std::clamp(described.defaultValue, described.minValue, described.maxValue);
  return true;
}

bool IPlugCLAP::ParamValue(Id id, double& value) const {
  if (id == BypassParamId()) {
    value = GetBypassed() ? 1.0 : 0.0;
    return true;
  }
  const IParam* param = id < static_cast<Id>(NParams()) ? GetParam(static_cast<int>(id)) : nullptr;
  if (param == nullptr) return false;
  value = std::clamp(param->Value(), param->MinValue(), param->MaxValue());
  return true;
}

bool IPlugCLAP::ParamValueToText(Id id, double value, char* buffer, uint32_t capacity) const {
  // A capacity below 2 cannot hold one character plus the terminator.
  if (buffer == nullptr || capacity < 2 || !std::isfinite(value)) return false;
  std::string text;
  if (id == BypassParamId()) {
    text = value >= 0.5 ? kBypassOnText : kBypassOffText;
  } else {
    const IParam* param =
        id < static_cast<Id>(NParams()) ? GetParam(static_cast<int>(id)) : nullptr;
    if (param == nullptr) return false;
    double plain = std::clamp(value, param->MinValue(), param->MaxValue());
    // This is the same truncation as ApplyEvent, so the text matches the value that would be
    // applied.
    if (static_cast<size_t>(id) < integerParams.size() && integerParams[id])
      plain = std::trunc(plain);
    param->FormatParamDisplay(plain, false, text, true);
    // A number carries its unit; a display text stands alone.
    const char* unit = param->GetUnitLabel();
    // For example, a value shown as 440 with the unit Hz becomes "440 Hz", while a parameter with
    // value text gets no unit.
    if (unit != nullptr && unit[0] != '\0' && param->GetValueText(plain)[0] == '\0') {
      text += ' ';
      text += unit;
    }
  }
  CopyText(buffer, capacity, text);
  return true;
}

bool IPlugCLAP::ParamTextToValue(Id id, const char* text, double& value) const {
  if (text == nullptr) return false;
  double parsed = 0.0;
  if (id == BypassParamId()) {
    // The names match exactly, with case.
    if (std::strcmp(text, kBypassOnText) == 0 || std::strcmp(text, kBypassOffText) == 0) {
      value = std::strcmp(text, kBypassOnText) == 0 ? 1.0 : 0.0;
      return true;
    }
    if (!ReadPlainNumberText(text, parsed)) return false;
    // Number text counts as on from 0.5 up.
    value = parsed >= 0.5 ? 1.0 : 0.0;
    return true;
  }
  const IParam* param = id < static_cast<Id>(NParams()) ? GetParam(static_cast<int>(id)) : nullptr;
  // A text that names no value is refused.
  if (param == nullptr || !ReadParamValueText(*param, text, parsed)) return false;
  value = std::clamp(parsed, param->MinValue(), param->MaxValue());
  return true;
}

// --- State ---

bool IPlugCLAP::SaveState(const OStream* stream) {
  if (OffMainThread("state.save")) return false;
  ByteBlock state;
  if (!PutChunkWithBypass(*this, GetBypassed(), state)) return false;
  const uint8_t* data = state.GetData();
  uint64_t remaining = static_cast<uint64_t>(state.Size());
  // The host may take fewer bytes per call than offered.
  while (remaining > 0) {
    const int64_t written = stream->write(stream, data, remaining);
    // A write that fails, or reports more bytes than offered, fails the save.
    if (written <= 0 || static_cast<uint64_t>(written) > remaining) return false;
    data += written;
    remaining -= static_cast<uint64_t>(written);
  }
  return true;
}

bool IPlugCLAP::LoadState(const IStream* stream) {
  if (OffMainThread("state.load")) return false;
  // The host may give fewer bytes per call than asked; 0 ends the stream.
  const bool restored = RestoreChunkWithBypass(
      *this, *this,
      [stream](void* buffer, int64_t size) {
        // Each read passes straight to the host's stream, in pieces of at most kStateReadPiece.
        return stream->read(stream, buffer, static_cast<uint64_t>(size));
      },
      kStateReadPiece);
  if (!restored) return false;
  // The editor is refreshed and the host rescans the values after a restore.
  for (int i = 0; i < NParams(); ++i) PushParamValueToEditor(i);
  if (hostParams) hostParams->rescan(host, kParamRescanValues);
  return true;
}

// --- Audio ports ---

uint32_t IPlugCLAP::AudioPortCount(bool isInput) const {
  return static_cast<uint32_t>((isInput ? inPortWidths : outPortWidths).size());
}

bool IPlugCLAP::AudioPortInfo(uint32_t index, bool isInput, clap::AudioPortInfo& info) const {
  const auto& widths = isInput ? inPortWidths : outPortWidths;
  if (index >= widths.size()) return false;
  std::memset(&info, 0, sizeof info);
  info.id = index;
  std::string label;
  GetBusLabel(isInput, static_cast<int>(index), static_cast<int>(widths.size()), label);
  CopyText(info.name, sizeof info.name, label);
  // Port 0 alone is the main port. All ports take 64-bit samples with a common sample size, which
  // matches Process choosing the sample size from the main output.
  info.flags = kPortSupports64Bits | kPortRequiresCommonSampleSize |
               (index == 0 ? static_cast<uint32_t>(kPortIsMain) : 0u);
  info.channelCount = static_cast<uint32_t>(widths[index]);
  // Widths other than 1 or 2 get no port type.
  info.portType = widths[index] == 2 ? kPortStereo : widths[index] == 1 ? kPortMono : nullptr;
  info.inPlacePair = kInvalidId;
  return true;
}
