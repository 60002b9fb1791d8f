/*
 * Implements a VST3 plug-in in which one reference-counted object is the component, the audio
 * processor and the edit controller at once, so state calls on both sides act on the same
 * parameters. Audio buses start from the framework's IO configurations and change when the host
 * requests an arrangement. process() applies the incoming parameter queues, gathers the host's
 * channel pointers into flat arrays and runs the framework's processor. Edits the plug-in reports
 * while its own process call runs on that thread are stored per parameter. They go out through the
 * output parameter queue, or later from the run loop's timer through the component handler. One
 * extra parameter, placed just past the plug-in's own, carries bypass.
 */
#include "framework/vst3/IPlugVST3.h"

#include "core/HostIdentification.h"
#include "framework/ChunkWithBypass.h"
#include "framework/HostParamInfo.h"
#include "framework/ParamValueText.h"
#include "framework/SilentChannel.h"
#include "framework/graphics/PlatformGraphics.h"
#include "framework/vst3/PluginFactory.h"
#include "framework/vst3/Vst3PlugView.h"
#include "framework/vst3/Vst3Strings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <type_traits>

using namespace vst3;

namespace {

// The instance whose process call runs on this thread, if any. Host edits
// reported from inside that call are deferred instead of calling the host back.
thread_local const IPlugVST3* processingInstance = nullptr;

// Marks this thread as inside the given instance's process call for the lifetime of the scope and
// restores the previous mark on exit, so nested scopes on one thread unwind in order. Copying is
// deleted so that no restore can run twice.
class ProcessCallScope {
public:
  explicit ProcessCallScope(const IPlugVST3* instance) : previous(processingInstance) {
    processingInstance = instance;
  }
  ~ProcessCallScope() { processingInstance = previous; }
  ProcessCallScope(const ProcessCallScope&) = delete;
  ProcessCallScope& operator=(const ProcessCallScope&) = delete;

private:
  const IPlugVST3* previous;
};

// Builds a bit mask with one bit per channel: 0 or fewer channels give empty, 1 gives mono and 2
// gives stereo. Otherwise the low bits are set, so 5 channels give 0x1F. At 64 or more channels
// every bit is set, because shifting a 64-bit value by 64 is undefined.
SpeakerArrangement ArrangementForChannels(int channels) {
  if (channels <= 0) return SpeakerArr::kEmpty;
  if (channels == 1) return SpeakerArr::kMono;
  if (channels == 2) return SpeakerArr::kStereo;
  return channels >= 64 ? ~SpeakerArrangement{0} : (SpeakerArrangement{1} << channels) - 1;
}

double ClampNormalized(double value) {
  return std::clamp(value, 0.0, 1.0);
}

// Picks the 32-bit or 64-bit pointer array of a host bus at compile time, so the processing
// templates serve both sample sizes.
template <typename Sample> Sample** ChannelBuffers(AudioBusBuffers& bus) {
  if constexpr (std::is_same_v<Sample, float>)
    return bus.channelBuffers32;
  else
    return bus.channelBuffers64;
}

// Writes every byte of the block to the stream.
bool WriteAll(IBStream* stream, const ByteBlock& block) {
  const uint8_t* data = block.GetData();
  int remaining = block.Size();
  // The loop is needed because a stream may take fewer bytes than offered; a 10-byte block can go
  // out as 6 bytes and then 4.
  while (remaining > 0) {
    int32_t written = -1;
    if (stream->write(const_cast<uint8_t*>(data), remaining, &written) != kResultOk) return false;
    if (written < 0) written = remaining; // a stream that does not report counts wrote it all
    // A zero count would loop forever and a count above the remainder would step past the block,
    // so either one is treated as failure.
    if (written == 0 || written > remaining) return false;
    data += written;
    remaining -= written;
  }
  return true;
}

// These texts are used both to display the bypass parameter and to parse host text back into a
// value.
constexpr const char* kBypassTitle = "Bypass";
constexpr const char* kBypassOffText = "Off";
constexpr const char* kBypassOnText = "On";

// A host's value this close to a step is that step (hosts that keep values in
// single precision cannot hit a step exactly).
constexpr double kStepTolerance = 1e-6;

// NaN marks a hostValue slot as holding no value from the host. It is tested with isnan because
// NaN never compares equal.
constexpr double kNoHostValue = std::numeric_limits<double>::quiet_NaN();

} // namespace

// editPending and editValue have at least one slot, so the arrays exist even with no parameters.
// hostValue has one slot more than there are parameters, and the last slot belongs to bypass.
IPlugVST3::IPlugVST3(const InstanceInfo& info, const PluginConfig& config)
    : IPlugAPIBase(config), IPlugProcessor(config), instanceInfo(info),
      // make_unique value-initialises: every slot starts not pending, at 0.
      editPending(
          std::make_unique<std::atomic<bool>[]>(static_cast<size_t>(std::max(config.nParams, 1)))),
      editValue(std::make_unique<std::atomic<double>[]>(
          static_cast<size_t>(std::max(config.nParams, 1)))),
      hostValue(std::make_unique<std::atomic<double>[]>(static_cast<size_t>(config.nParams + 1))) {
  // Value-initialised zeros would read as a host value of 0, so every slot is set to NaN first.
  ForgetHostValues();
  InitBuses();
}

// The idle timer is unregistered before the object goes away so the run loop cannot call onTimer
// on a deleted instance. The handler reference taken in setComponentHandler is then released.
IPlugVST3::~IPlugVST3() {
  DetachRunLoop();
  if (componentHandler) componentHandler->release();
}

// True only on the thread that is inside this instance's process(); a process call of another
// instance on the same thread does not count.
bool IPlugVST3::InsideProcessCall() const {
  return processingInstance == this;
}

// --- Buses ---

void IPlugVST3::InitBuses() {
  const std::vector<IOConfig>& configs = IOConfigs();
  // The bus counts are capped at kMaxBuses, whatever the configurations list.
  nInputBuses = std::min(MaxBuses(configs, true), kMaxBuses);
  nOutputBuses = std::min(MaxBuses(configs, false), kMaxBuses);

  // The default layout is the configuration with the most buses and channels;
  // a bus it lacks takes the widest count any configuration gives that bus.
  const IOConfig* widest = nullptr;
  for (const IOConfig& config : configs) {
    // Pairs compare the bus count first and the channel count only on a tie, so 2 buses with 4
    // channels beat 1 bus with 8. The strict > keeps the earliest of equal configurations.
    auto weight = [](const IOConfig& c) {
      return std::make_pair(c.NBuses(true) + c.NBuses(false),
                            c.TotalChannels(true) + c.TotalChannels(false));
    };
    if (widest == nullptr || weight(config) > weight(*widest)) widest = &config;
  }
  for (int dir = 0; dir < 2; ++dir) {
    bool input = dir == 0;
    for (int b = 0; b < NBuses(input); ++b) {
      int channels = widest ? widest->BusChannels(input, b) : 0;
      if (channels == 0)
        for (const IOConfig& config : configs)
          channels = std::max(channels, config.BusChannels(input, b));
      BusState* bus = Bus(input, b);
      bus->channels = channels;
      bus->arrangement = ArrangementForChannels(channels);
      // Only bus 0 of each direction starts active, which matches the kDefaultActive flag
      // getBusInfo reports.
      bus->active = b == 0;
    }
  }
}

// Returns null for an index outside the current bus count; the host-facing methods turn that into
// kInvalidArgument.
IPlugVST3::BusState* IPlugVST3::Bus(bool input, int index) {
  if (index < 0 || index >= NBuses(input)) return nullptr;
  return &(input ? inputBuses : outputBuses)[static_cast<size_t>(index)];
}

bool IPlugVST3::RequestMatchesConfig(const IOConfig& config, const SpeakerArrangement* inputs,
                                     int32_t numIns, const SpeakerArrangement* outputs,
                                     int32_t numOuts) const {
  // Each requested bus must have the configuration's channel count; a side bus
  // may also be asked for empty. Buses the request leaves out are not judged.
  auto sideMatches = [&config](bool input, const SpeakerArrangement* request, int32_t count) {
    for (int32_t b = 0; b < count; ++b) {
      int32_t wanted = ChannelCount(request[b]);
      // A configuration with a 2-channel main input and a 2-channel side input matches a request
      // of {2, 0} but not {0, 2}, because the main bus may not be asked for empty.
      if (wanted != config.BusChannels(input, b) && !(wanted == 0 && b > 0)) return false;
    }
    return true;
  };
  return sideMatches(true, inputs, numIns) && sideMatches(false, outputs, numOuts);
}

tresult IPlugVST3::setBusArrangements(SpeakerArrangement* inputs, int32_t numIns,
                                      SpeakerArrangement* outputs, int32_t numOuts) {
  if (numIns < 0 || numOuts < 0 || (numIns > 0 && !inputs) || (numOuts > 0 && !outputs))
    return kInvalidArgument;
  // The first matching configuration wins, and the rest are not tried.
  for (const IOConfig& config : IOConfigs()) {
    if (!RequestMatchesConfig(config, inputs, numIns, outputs, numOuts)) continue;
    for (int dir = 0; dir < 2; ++dir) {
      bool input = dir == 0;
      const SpeakerArrangement* request = input ? inputs : outputs;
      int32_t count = input ? numIns : numOuts;
      for (int b = 0; b < NBuses(input); ++b) {
        BusState* bus = Bus(input, b);
        // A requested width replaces the bus with the host's arrangement as given. A bus asked for
        // empty, or left out, takes the configuration's width with a generated arrangement. A bus
        // the configuration gives no channels keeps its old state.
        int wanted = b < count ? ChannelCount(request[b]) : 0;
        if (wanted > 0) {
          bus->channels = wanted;
          bus->arrangement = request[b];
        } else if (config.BusChannels(input, b) > 0) {
          bus->channels = config.BusChannels(input, b);
          bus->arrangement = ArrangementForChannels(bus->channels);
        }
      }
    }
    return kResultTrue;
  }
  // Refused: the current arrangement stays, and the host reads it back.
  return kResultFalse;
}

tresult IPlugVST3::getBusArrangement(BusDirection dir, int32_t index,
                                     SpeakerArrangement& arrangement) {
  if (dir != kInput && dir != kOutput) return kInvalidArgument;
  BusState* bus = Bus(dir == kInput, index);
  if (!bus) return kInvalidArgument;
  arrangement = bus->arrangement;
  return kResultOk;
}

int32_t IPlugVST3::getBusCount(MediaType type, BusDirection dir) {
  if (type != kAudio || (dir != kInput && dir != kOutput)) return 0;
  return NBuses(dir == kInput);
}

tresult IPlugVST3::getBusInfo(MediaType type, BusDirection dir, int32_t index, BusInfo& info) {
  if (type != kAudio || (dir != kInput && dir != kOutput)) return kInvalidArgument;
  bool input = dir == kInput;
  BusState* bus = Bus(input, index);
  if (!bus) return kInvalidArgument;
  // Zeroing first leaves unset fields and the unused tail of the name at zero.
  std::memset(&info, 0, sizeof info);
  info.mediaType = kAudio;
  info.direction = dir;
  info.channelCount = bus->channels;
  std::string label;
  GetBusLabel(input, index, NBuses(input), label);
  Utf8ToUtf16(label.c_str(), info.name, 128);
  // Bus 0 is the main bus and every other bus is auxiliary; only the main bus is flagged active by
  // default.
  info.busType = index == 0 ? kMain : kAux;
  info.flags = index == 0 ? static_cast<uint32_t>(BusInfo::kDefaultActive) : 0u;
  return kResultOk;
}

tresult IPlugVST3::getRoutingInfo(RoutingInfo&, RoutingInfo&) {
  return kNotImplemented;
}

tresult IPlugVST3::activateBus(MediaType type, BusDirection dir, int32_t index, TBool state) {
  if (type != kAudio || (dir != kInput && dir != kOutput)) return kInvalidArgument;
  BusState* bus = Bus(dir == kInput, index);
  if (!bus) return kInvalidArgument;
  // This only records the flag; GatherChannels reads it on the next process call to decide which
  // inputs to skip.
  bus->active = state != 0;
  return kResultOk;
}

// --- FUnknown ---

tresult IPlugVST3::queryInterface(const TUID queried, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  void* found = nullptr;
  // Each interface is a base of this object except the headless editor, which is a member. Its
  // pointer is still counted against this object through the addRef below.
  if (vst3::FUnknown::iid.Matches(queried) || vst3::IPluginBase::iid.Matches(queried) ||
      IComponent::iid.Matches(queried))
    found = static_cast<IComponent*>(this);
  else if (IAudioProcessor::iid.Matches(queried))
    found = static_cast<IAudioProcessor*>(this);
  else if (IEditController::iid.Matches(queried))
    found = static_cast<IEditController*>(this);
  else if (IConnectionPoint::iid.Matches(queried))
    found = static_cast<IConnectionPoint*>(this);
  else if (IProcessContextRequirements::iid.Matches(queried))
    found = static_cast<IProcessContextRequirements*>(this);
  else if (Linux::ITimerHandler::iid.Matches(queried))
    found = static_cast<Linux::ITimerHandler*>(this);
  else if (vst3::IHeadlessEditor::iid.Matches(queried))
    found = static_cast<vst3::IHeadlessEditor*>(&headlessEditor);
  if (found == nullptr) {
    *obj = nullptr;
    return kNoInterface;
  }
  // The reference is taken before the pointer is handed out, and the caller must release it.
  addRef();
  *obj = found;
  return kResultOk;
}

uint32_t IPlugVST3::addRef() {
  return refCount.fetch_add(1) + 1;
}

uint32_t IPlugVST3::release() {
  uint32_t remaining = refCount.fetch_sub(1) - 1;
  // The object deletes itself when the count reaches zero, so nothing may touch members after this
  // line.
  if (remaining == 0) delete this;
  return remaining;
}

// --- IPluginBase ---

tresult IPlugVST3::initialize(FUnknown* context) {
  // A second initialize without a terminate in between is refused.
  if (initialized) return kResultFalse;
  initialized = true;
  // The host's name becomes the framework's host identity, with version 0. The queried host
  // interface is released right after use.
  if (IHostApplication* host = QueryInterface<IHostApplication>(context)) {
    String128 name{};
    if (host->getName(name) == kResultOk) {
      char text[128];
      HostNameTo8Bit(name, text);
      IPlugAPIBase::SetHost(text, 0);
    }
    host->release();
  }
  AttachRunLoop(context);
  OnParamReset(kReset);
  return kResultOk;
}

tresult IPlugVST3::terminate() {
  DetachRunLoop();
  if (componentHandler) {
    componentHandler->release();
    componentHandler = nullptr;
  }
  // Clearing the flag lets initialize run again after terminate.
  initialized = false;
  return kResultOk;
}

void IPlugVST3::AttachRunLoop(FUnknown* context) {
  if (runLoop) return;
  Linux::IRunLoop* loop = QueryInterface<Linux::IRunLoop>(context);
  // Falls back to the factory's host context when the context passed to initialize offers no run
  // loop.
  if (!loop && PluginFactory::Current())
    loop = QueryInterface<Linux::IRunLoop>(PluginFactory::Current()->HostContext());
  RegisterIdleTimer(loop);
}

void IPlugVST3::RegisterIdleTimer(Linux::IRunLoop* loop) {
  if (!loop) return;
  // The loop reference is kept only when the timer is registered; otherwise the reference obtained
  // by the query is released at once.
  if (loop->registerTimer(static_cast<Linux::ITimerHandler*>(this), IdleTimer::kPeriodMs) ==
      kResultOk)
    runLoop = loop;
  else
    loop->release();
}

void IPlugVST3::DetachRunLoop() {
  if (!runLoop) return;
  // The timer is unregistered before the loop is released, so the loop never calls a handler that
  // is no longer registered.
  runLoop->unregisterTimer(static_cast<Linux::ITimerHandler*>(this));
  runLoop->release();
  runLoop = nullptr;
  runLoopOfFrame = false;
}

void IPlugVST3::AttachRunLoopOfFrame(IPlugFrame* frame) {
  // This runs only when no run loop was found earlier: the view's frame may offer one.
  // runLoopOfFrame records that source, so only that loop is dropped along with the view.
  if (runLoop || !frame) return;
  RegisterIdleTimer(QueryInterface<Linux::IRunLoop>(frame));
  runLoopOfFrame = runLoop != nullptr;
}

void IPlugVST3::DetachRunLoopOfFrame() {
  // The frame's run loop may go with the view; the host context's stays.
  if (runLoopOfFrame) DetachRunLoop();
}

void IPlugVST3::onTimer() {
  // Runs on the host's run loop every IdleTimer::kPeriodMs. It sends the edits deferred from
  // process calls, then any deferred latency restart, then fires the framework's own timer.
  SendPendingEditsToHandler();
  // Without a handler the change stays pending until one is set.
  if (componentHandler && latencyChangePending.exchange(false))
    componentHandler->restartComponent(kLatencyChanged);
  GetTimer().Fire();
}

// --- IComponent ---

tresult IPlugVST3::getControllerClassId(TUID) {
  // One object is component and controller; there is no separate controller class.
  return kNotImplemented;
}

// Accepted without any effect.
tresult IPlugVST3::setIoMode(IoMode) {
  return kResultOk;
}

tresult IPlugVST3::setActive(TBool) {
  return kResultOk;
}

tresult IPlugVST3::getComponentState(IBStream* stream) {
  if (!stream) return kInvalidArgument;
  ByteBlock state;
  // The plug-in's chunk is saved together with the bypass state and written out whole; a partial
  // write reports failure.
  if (!PutChunkWithBypass(*this, GetBypassed(), state)) return kResultFalse;
  return WriteAll(stream, state) ? kResultOk : kResultFalse;
}

tresult IPlugVST3::setComponentState(IBStream* stream) {
  if (!stream) return kInvalidArgument;
  // A read error ends the stream, except under Wavelab, which reports read
  // errors on good streams.
  const bool ignoreReadErrors = GetHost() == kHostWavelab || GetHost() == kHostWavelabElements;
  const bool restored = RestoreChunkWithBypass(
      *this, *this,
      [stream, ignoreReadErrors](void* buffer, int64_t size) -> int64_t {
        // The reader returns at most size bytes. A failed read that is not ignored returns 0, and
        // so does a zero or negative count, so the restore treats the stream as ended.
        int32_t got = 0;
        const tresult result = stream->read(buffer, static_cast<int32_t>(size), &got);
        if (result != kResultOk && !ignoreReadErrors) return 0;
        return got > 0 ? got : 0;
      },
      kStateReadPiece);
  if (!restored) return kResultFalse;
  // The host reads the restored values back.
  ForgetHostValues();
  // Each parameter is pushed to the editor so that an open view shows the restored values.
  for (int i = 0; i < NParams(); ++i) PushParamValueToEditor(i);
  return kResultOk;
}

// --- IAudioProcessor ---

tresult IPlugVST3::canProcessSampleSize(int32_t symbolicSampleSize) {
  return (symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64) ? kResultTrue
                                                                              : kResultFalse;
}

uint32_t IPlugVST3::getLatencySamples() {
  // A negative latency is reported as 0.
  return static_cast<uint32_t>(std::max(GetLatency(), 0));
}

uint32_t IPlugVST3::getTailSamples() {
  return kNoTail;
}

tresult IPlugVST3::setupProcessing(ProcessSetup& setup) {
  if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue) return kResultFalse;
  // A rate outside the processor's range is refused, and the current set-up stays.
  if (!(setup.sampleRate >= kMinSampleRate && setup.sampleRate <= kMaxSampleRate))
    return kResultFalse;
  // A negative or oversized maximum block size is an invalid argument, unlike a rate out of range,
  // which is only refused.
  if (setup.maxSamplesPerBlock < 0 || setup.maxSamplesPerBlock > kMaxBlockSize)
    return kInvalidArgument;
  SetSampleRate(setup.sampleRate);
  SetBlockSize(setup.maxSamplesPerBlock);
  // The reset comes after the new rate and block size are set, so processing starts fresh with
  // them.
  ResetProcessing();
  return kResultOk;
}

tresult IPlugVST3::setProcessing(TBool state) {
  // Stopping processing resets the processor; starting needs no work.
  if (!state) ResetProcessing();
  return kResultOk;
}

void IPlugVST3::ApplyParameterChanges(IParameterChanges* changes) {
  if (!changes) return;
  const int32_t queues = changes->getParameterCount();
  for (int32_t q = 0; q < queues; ++q) {
    IParamValueQueue* queue = changes->getParameterData(q);
    if (!queue) continue;
    const ParamID id = queue->getParameterId();
    const int32_t points = queue->getPointCount();
    if (id == BypassParamId()) {
      // Bypass acts per block: the last point decides.
      for (int32_t p = points - 1; p >= 0; --p) {
        int32_t offset = 0;
        ParamValue value = 0.0;
        if (queue->getPoint(p, offset, value) == kResultOk && std::isfinite(value)) {
          SetBypassed(value >= 0.5);
          break;
        }
      }
      continue;
    }
    // Ids past the plug-in's parameters, other than bypass, are skipped.
    if (id >= static_cast<ParamID>(NParams())) continue;
    const int index = static_cast<int>(id);
    // Every point is applied in order with its sample offset, so the last point leaves the final
    // value. Non-finite points are skipped, and the rest are clamped to 0..1.
    for (int32_t p = 0; p < points; ++p) {
      int32_t offset = 0;
      ParamValue value = 0.0;
      if (queue->getPoint(p, offset, value) != kResultOk || !std::isfinite(value)) continue;
      SetParameterFromHost(index, ClampNormalized(value));
      OnParamChange(index, kHost, offset);
    }
  }
}

template <typename Sample>
int IPlugVST3::GatherChannels(bool input, AudioBusBuffers* buses, int32_t numBuses,
                              std::array<Sample*, kMaxChannels>& channels, int& connected,
                              int nFrames) {
  // Channels are laid out bus after bus at the buses' current widths, so a
  // channel keeps its index whether or not the buses before it are active.
  int offset = 0;
  connected = 0;
  for (int b = 0; b < NBuses(input); ++b) {
    BusState* bus = Bus(input, b);
    // Widths are cut so that offset plus width never passes kMaxChannels.
    const int width = std::min<int>(bus->channels, kMaxChannels - offset);
    AudioBusBuffers* host = (buses && b < numBuses) ? &buses[b] : nullptr;
    Sample** hostChannels = host ? ChannelBuffers<Sample>(*host) : nullptr;
    const int hostWidth = hostChannels ? std::max(host->numChannels, 0) : 0;
    const bool active = bus->active;
    // Inactive input buses are not read; outputs the host gave are always written.
    const int taken = (input && !active) ? 0 : std::min(width, hostWidth);
    for (int c = 0; c < width; ++c)
      channels[static_cast<size_t>(offset + c)] = c < taken ? hostChannels[c] : nullptr;
    // connected ends at one past the last channel that an active bus took from the host.
    if (active && taken > 0) connected = offset + taken;
    if (!input && host) {
      // silenceFlags is cleared here and set again by MarkSilentOutputs. Host channels beyond the
      // bus width are zeroed so they carry no stale samples.
      host->silenceFlags = 0;
      for (int c = width; c < hostWidth; ++c)
        if (hostChannels[c]) std::fill(hostChannels[c], hostChannels[c] + nFrames, Sample(0));
    }
    offset += width;
  }
  return offset;
}

template <typename Sample>
std::array<Sample*, IPlugVST3::kMaxChannels>& IPlugVST3::ChannelScratch(bool input) {
  if constexpr (std::is_same_v<Sample, float>)
    return input ? inputs32 : outputs32;
  else
    return input ? inputs64 : outputs64;
}

template <typename Sample> void IPlugVST3::ProcessBlock(ProcessData& data) {
  auto& ins = ChannelScratch<Sample>(true);
  auto& outs = ChannelScratch<Sample>(false);
  const int nFrames = data.numSamples;
  int inConnected = 0;
  int outConnected = 0;
  // When the host passes no bus array, its count is treated as 0.
  const int nIns = GatherChannels<Sample>(true, data.inputs, data.inputs ? data.numInputs : 0, ins,
                                          inConnected, nFrames);
  const int nOuts = GatherChannels<Sample>(false, data.outputs, data.outputs ? data.numOutputs : 0,
                                           outs, outConnected, nFrames);
  SetChannelsConnected(inConnected, outConnected);
  ProcessBuffers(ins.data(), nIns, outs.data(), nOuts, nFrames);
  if (data.outputs)
    MarkSilentOutputs<Sample>(data.outputs, std::min(data.numOutputs, NBuses(false)), nFrames);
}

template <typename Sample>
void IPlugVST3::MarkSilentOutputs(AudioBusBuffers* buses, int32_t numBuses, int nFrames) {
  // A silent channel is written as exact zeros and flagged (SilentChannel.h),
  // so that the flags mark exactly the channels of zeros.
  for (int32_t b = 0; b < numBuses; ++b) {
    AudioBusBuffers& bus = buses[b];
    Sample** channels = ChannelBuffers<Sample>(bus);
    uint64_t flags = 0;
    // The width is clamped at 64 because silenceFlags holds one bit per channel in a 64-bit word.
    const int width = channels ? std::clamp(bus.numChannels, 0, 64) : 0;
    for (int c = 0; c < width; ++c)
      if (ZeroIfSilent(channels[c], static_cast<size_t>(nFrames))) flags |= uint64_t{1} << c;
    bus.silenceFlags = flags;
  }
}

tresult IPlugVST3::process(ProcessData& data) {
  // The mark is set first so that edits raised while parameters are applied or the block runs are
  // queued instead of going to the handler. Pending edits go out through the output queue
  // afterwards, even when numSamples is 0.
  ProcessCallScope scope(this);
  ApplyParameterChanges(data.inputParameterChanges);
  tresult result = kResultOk;
  if (data.numSamples > 0) {
    if (data.symbolicSampleSize == kSample32)
      ProcessBlock<float>(data);
    else if (data.symbolicSampleSize == kSample64)
      ProcessBlock<double>(data);
    else
      result = kInvalidArgument;
  }
  SendPendingEditsToQueue(data.outputParameterChanges);
  return result;
}

// --- Edits from the plug-in side ---

void IPlugVST3::InformHostOfParamChange(int paramIdx, double normalizedValue, bool edit) {
  if (paramIdx < 0 || paramIdx >= NParams()) return;
  // The remembered host value is dropped because the plug-in's own value now leads.
  hostValue[static_cast<size_t>(paramIdx)] = kNoHostValue;
  // Inside process the handler is not called. Only the last value of each parameter is kept, and
  // it is sent later.
  if (InsideProcessCall()) {
    editValue[static_cast<size_t>(paramIdx)] = normalizedValue;
    editPending[static_cast<size_t>(paramIdx)] = true;
    anyEditPending = true;
    return;
  }
  if (!componentHandler) return;
  // A change that is not marked as an edit, or that falls inside a host gesture, is a bare
  // performEdit; any other change is wrapped in begin and end.
  if (!edit || InHostGesture(paramIdx))
    componentHandler->performEdit(static_cast<ParamID>(paramIdx), normalizedValue);
  else
    PerformEdit(static_cast<ParamID>(paramIdx), normalizedValue);
}

void IPlugVST3::InformHostOfBeginEdit(int paramIdx) {
  // Inside process, begin and end are dropped; the queued value later goes out as a queue point or
  // as a full begin, perform and end.
  if (componentHandler && !InsideProcessCall())
    componentHandler->beginEdit(static_cast<ParamID>(paramIdx));
}

void IPlugVST3::InformHostOfEndEdit(int paramIdx) {
  if (componentHandler && !InsideProcessCall())
    componentHandler->endEdit(static_cast<ParamID>(paramIdx));
}

void IPlugVST3::EditorResizeFromUI(int pixelWidth, int pixelHeight) {
  // Without an attached view the resize request is dropped.
  if (attachedView) attachedView->RequestResize(pixelWidth, pixelHeight);
}

void IPlugVST3::PerformEdit(ParamID id, ParamValue normalizedValue) {
  componentHandler->beginEdit(id);
  componentHandler->performEdit(id, normalizedValue);
  componentHandler->endEdit(id);
}

void IPlugVST3::InformHostOfLatencyChange(int) {
  // Outside process, with a handler, the restart is sent at once. Otherwise it waits for onTimer,
  // which sends it once a handler exists.
  if (!InsideProcessCall() && componentHandler)
    componentHandler->restartComponent(kLatencyChanged);
  else
    latencyChangePending = true;
}

void IPlugVST3::SendPendingEditsToQueue(IParameterChanges* changes) {
  // With no queue the global flag stays set, so the timer can still send the edits. Each edit
  // becomes one point at offset 0.
  if (!changes || !anyEditPending.exchange(false)) return;
  for (int i = 0; i < NParams(); ++i) {
    if (!editPending[static_cast<size_t>(i)].exchange(false)) continue;
    const ParamID id = static_cast<ParamID>(i);
    int32_t queueIndex = 0;
    int32_t pointIndex = 0;
    IParamValueQueue* queue = changes->addParameterData(id, queueIndex);
    if (!queue || queue->addPoint(0, editValue[static_cast<size_t>(i)], pointIndex) != kResultOk) {
      // A point that could not be added is marked pending again, so the timer or the next process
      // call retries it.
      editPending[static_cast<size_t>(i)] = true;
      anyEditPending = true;
    }
  }
}

void IPlugVST3::SendPendingEditsToHandler() {
  // Drains the same slots as the queue path, but through the handler; without a handler every flag
  // stays set.
  if (!componentHandler || !anyEditPending.exchange(false)) return;
  for (int i = 0; i < NParams(); ++i) {
    if (editPending[static_cast<size_t>(i)].exchange(false))
      PerformEdit(static_cast<ParamID>(i), editValue[static_cast<size_t>(i)]);
  }
}

// --- IEditController ---

tresult IPlugVST3::setComponentStateOnController(IBStream* stream) {
  // Component and controller share the parameters, which the component's
  // restore has already set.
  return stream ? kResultOk : kInvalidArgument;
}

tresult IPlugVST3::setControllerState(IBStream* stream) {
  // The controller keeps no state of its own.
  return stream ? kResultOk : kInvalidArgument;
}

tresult IPlugVST3::getControllerState(IBStream* stream) {
  // Nothing is written, because the component state already carries every value.
  return stream ? kResultOk : kInvalidArgument;
}

int32_t IPlugVST3::HostStepCount(int index) const {
  // The bypass slot, at index NParams(), is a switch with one step.
  return index == NParams() ? 1 : HostParamStepCount(*GetParam(index));
}

double IPlugVST3::PluginNormalized(int index) const {
  // Bypass normalises to exactly 0 or 1; any other parameter normalises its current plain value.
  if (index == NParams()) return GetBypassed() ? 1.0 : 0.0;
  const IParam* param = GetParam(index);
  return param->NormalizeValue(param->Value());
}

void IPlugVST3::ForgetHostValues() {
  // Covers NParams()+1 slots, the last of them for bypass.
  for (int i = 0; i <= NParams(); ++i) hostValue[static_cast<size_t>(i)] = kNoHostValue;
}

int32_t IPlugVST3::getParameterCount() {
  return NParams() + 1;
}

tresult IPlugVST3::getParameterInfo(int32_t paramIndex, ParameterInfo& info) {
  if (paramIndex < 0 || paramIndex > NParams()) return kInvalidArgument;
  std::memset(&info, 0, sizeof info);
  info.id = static_cast<ParamID>(paramIndex);
  info.unitId = kRootUnitId;
  if (paramIndex == NParams()) {
    Utf8ToUtf16(kBypassTitle, info.title, 128);
    Utf8ToUtf16(kBypassTitle, info.shortTitle, 128);
    info.stepCount = 1;
    info.defaultNormalizedValue = 0.0;
    // The bypass parameter is automatable and flagged as the host's bypass switch, with a default
    // of off.
    info.flags = ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass;
    return kResultOk;
  }
  const IParam* param = GetParam(paramIndex);
  Utf8ToUtf16(param->GetParamName(), info.title, 128);
  Utf8ToUtf16(param->GetParamName(), info.shortTitle, 128);
  Utf8ToUtf16(param->GetUnitLabel(), info.units, 128);
  const IParam::ParamType type = param->Type();
  info.stepCount = HostStepCount(paramIndex);
  info.defaultNormalizedValue = param->NormalizeValue(param->DefaultValue());
  if (!param->HasFlag(IParam::NotAutomatable)) info.flags |= ParameterInfo::kCanAutomate;
  // A parameter is listed only when it is an enum or a bool and has value texts to show.
  if ((type == IParam::kTypeEnum || type == IParam::kTypeBool) && param->CountValueTexts() > 0)
    info.flags |= ParameterInfo::kIsList;
  return kResultOk;
}

tresult IPlugVST3::getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) {
  if (!string || !std::isfinite(valueNormalized)) return kInvalidArgument;
  if (id == BypassParamId()) {
    Utf8ToUtf16(valueNormalized >= 0.5 ? kBypassOnText : kBypassOffText, string, 128);
    return kResultOk;
  }
  const IParam* param = ParamForId(id);
  if (!param) return kInvalidArgument;
  std::string text;
  param->FormatParamDisplay(ClampNormalized(valueNormalized), true, text, true);
  Utf8ToUtf16(text.c_str(), string, 128);
  return kResultOk;
}

tresult IPlugVST3::getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) {
  if (!string) return kInvalidArgument;
  const std::string text = Utf16ToUtf8(string, 128);
  // A text that names no value is refused, leaving the host's value as it was.
  if (id == BypassParamId()) {
    if (text == kBypassOnText || text == kBypassOffText) {
      valueNormalized = text == kBypassOnText ? 1.0 : 0.0;
      return kResultOk;
    }
    double number = 0.0;
    // A plain number is also accepted for bypass, where 0.5 or more means on.
    if (!ReadPlainNumberText(text.c_str(), number)) return kResultFalse;
    valueNormalized = number >= 0.5 ? 1.0 : 0.0;
    return kResultOk;
  }
  const IParam* param = ParamForId(id);
  if (!param) return kInvalidArgument;
  double plain = 0.0;
  if (!ReadParamValueText(*param, text.c_str(), plain)) return kResultFalse;
  const double normalized = param->NormalizeValue(plain);
  // A text whose value normalises to a non-finite number is refused.
  if (!std::isfinite(normalized)) return kResultFalse;
  valueNormalized = normalized;
  return kResultOk;
}

ParamValue IPlugVST3::normalizedParamToPlain(ParamID id, ParamValue valueNormalized) {
  // Non-finite input gives 0. An unknown id passes the value through unchanged.
  if (!std::isfinite(valueNormalized)) return 0.0;
  if (id == BypassParamId()) return valueNormalized >= 0.5 ? 1.0 : 0.0;
  const IParam* param = ParamForId(id);
  return param ? param->DenormalizeValue(ClampNormalized(valueNormalized)) : valueNormalized;
}

ParamValue IPlugVST3::plainParamToNormalized(ParamID id, ParamValue plainValue) {
  // Only NaN is mapped to 0 here; infinities go on to NormalizeValue.
  if (std::isnan(plainValue)) return 0.0;
  if (id == BypassParamId()) return plainValue >= 0.5 ? 1.0 : 0.0;
  const IParam* param = ParamForId(id);
  return param ? param->NormalizeValue(plainValue) : plainValue;
}

ParamValue IPlugVST3::getParamNormalized(ParamID id) {
  // Ids past bypass give 0.
  if (id > BypassParamId()) return 0.0;
  const int index = static_cast<int>(id);
  const double host = hostValue[static_cast<size_t>(index)];
  if (!std::isnan(host)) {
    // The host's own value, while the plug-in still holds what it made of it.
    const bool holds =
        index == NParams()
            ? GetBypassed() == (host >= 0.5)
            : GetParam(index)->Value() ==
                  GetParam(index)->ConstrainValue(GetParam(index)->DenormalizeValue(host));
    if (holds) return host;
  }
  return PluginNormalized(index);
}

tresult IPlugVST3::setParamNormalized(ParamID id, ParamValue value) {
  if (!std::isfinite(value)) return kInvalidArgument;
  if (id > BypassParamId()) return kInvalidArgument;
  const int index = static_cast<int>(id);
  value = ClampNormalized(value);
  if (index == NParams()) {
    SetBypassed(value >= 0.5);
  } else {
    // The controller's copy of the value: the plug-in's handler is not run.
    GetParam(index)->SetFromNormalized(value);
    PushParamValueToEditor(index);
  }
  // A value between the steps of a stepped parameter is used as the nearest
  // step, and the host is told so that it reads the step back; any other value
  // is answered back as the host gave it.
  const bool betweenSteps =
      HostStepCount(index) > 0 && std::fabs(PluginNormalized(index) - value) > kStepTolerance;
  // Without a handler the restart cannot be sent, so even a value between steps is remembered as
  // the host's.
  if (betweenSteps && componentHandler) {
    hostValue[static_cast<size_t>(index)] = kNoHostValue;
    componentHandler->restartComponent(kParamValuesChanged);
  } else {
    hostValue[static_cast<size_t>(index)] = value;
  }
  return kResultOk;
}

tresult IPlugVST3::setComponentHandler(IComponentHandler* handler) {
  // Passing the same handler again changes nothing. The reference taken here is released in
  // terminate, in the destructor or on the next replacement.
  if (handler == componentHandler) return kResultOk;
  if (handler) handler->addRef();
  if (componentHandler) componentHandler->release();
  componentHandler = handler;
  return kResultOk;
}

IPlugView* IPlugVST3::createView(FIDString name) {
  // Returns null unless the editor view type is asked for and both the framework and the platform
  // can show an editor.
  if (name == nullptr || std::strcmp(name, kEditorViewType) != 0 || !CanOpenEditor() ||
      !PlatformHasEditorWindow())
    return nullptr;
  return new Vst3PlugView(*this);
}

// --- IConnectionPoint: nothing to exchange, since one object plays both parts ---

tresult IPlugVST3::connect(IConnectionPoint* other) {
  // Any non-null peer is accepted, and nothing is stored.
  return other ? kResultOk : kInvalidArgument;
}

tresult IPlugVST3::disconnect(IConnectionPoint* other) {
  return other ? kResultOk : kInvalidArgument;
}

tresult IPlugVST3::notify(IMessage* message) {
  // Every message is refused with kResultFalse.
  return message ? kResultFalse : kInvalidArgument;
}

uint32_t IPlugVST3::getProcessContextRequirements() {
  // No process context fields are requested.
  return 0;
}
