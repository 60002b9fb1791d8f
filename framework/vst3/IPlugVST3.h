#pragma once

#include "framework/IPlugAPIBase.h"
#include "framework/IPlugProcessor.h"
#include "framework/InstanceInfo.h"
#include "framework/vst3/Vst3Component.h"
#include "framework/vst3/Vst3Controller.h"
#include "framework/vst3/Vst3HeadlessEditor.h"
#include "framework/vst3/Vst3Host.h"
#include "framework/vst3/Vst3Processor.h"
#include "framework/vst3/Vst3View.h"

#include <array>
#include <atomic>
#include <memory>

class Vst3PlugView;

// The plug-in base of the VST 3 build. One object is at once the host's
// component, audio processor and edit controller: it answers every interface
// identifier it implements with the matching sub-object, carries the buses of
// the channel-I/O text, hands host parameter changes to the plug-in on the
// audio thread before each block, and keeps the state as the plug-in's chunk
// followed by a bypass word. Host bypass is a parameter of its own, with the
// identifier after the plug-in's parameters.
class IPlugVST3 : public IPlugAPIBase,
                  public IPlugProcessor,
                  public vst3::IComponent,
                  public vst3::IAudioProcessor,
                  public vst3::IEditController,
                  public vst3::IConnectionPoint,
                  public vst3::IProcessContextRequirements,
                  public vst3::Linux::ITimerHandler {
public:
  static constexpr int kMaxBuses = 8;
  static constexpr int kMaxChannels = 32;
  // Longest block the host may announce; larger set-ups are refused.
  static constexpr int kMaxBlockSize = 1 << 20;
  // A state stream is read in pieces of this many bytes.
  static constexpr int kStateReadPiece = 128;
  // The sample rates the processor is set up for; others are refused.
  static constexpr double kMinSampleRate = 8000.0;
  static constexpr double kMaxSampleRate = 384000.0;

  IPlugVST3(const InstanceInfo& info, const PluginConfig& config);
  ~IPlugVST3() override;

  const InstanceInfo& GetInstanceInfo() const { return instanceInfo; }
  // The identifier of the layer's own bypass parameter.
  vst3::ParamID BypassParamId() const { return static_cast<vst3::ParamID>(NParams()); }
  // Registers the idle timer with the host's run loop when the object offers
  // one (the host context), else with the one the factory's host context
  // offers. Without a run loop the timer is not pumped.
  void AttachRunLoop(vst3::FUnknown* context);
  // Whether the idle timer is registered with a host run loop.
  bool TimerRegistered() const { return runLoop != nullptr; }
  // The run loop the idle timer is registered with, or null.
  vst3::Linux::IRunLoop* HostRunLoop() const { return runLoop; }
  // An editor's frame: when the idle timer has no run loop yet, it is
  // registered with the frame's for as long as the editor is open.
  void AttachRunLoopOfFrame(vst3::IPlugFrame* frame);
  void DetachRunLoopOfFrame();

  // The view whose editor is open, or null.
  Vst3PlugView* AttachedView() const { return attachedView; }
  void SetAttachedView(Vst3PlugView* view) { attachedView = view; }

  // --- FUnknown ---
  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override;
  uint32_t addRef() override;
  uint32_t release() override;

  // --- IPluginBase ---
  vst3::tresult initialize(vst3::FUnknown* context) override;
  vst3::tresult terminate() override;

  // --- IComponent ---
  vst3::tresult getControllerClassId(vst3::TUID classId) override;
  vst3::tresult setIoMode(vst3::IoMode mode) override;
  int32_t getBusCount(vst3::MediaType type, vst3::BusDirection dir) override;
  vst3::tresult getBusInfo(vst3::MediaType type, vst3::BusDirection dir, int32_t index,
                           vst3::BusInfo& bus) override;
  vst3::tresult getRoutingInfo(vst3::RoutingInfo& inInfo, vst3::RoutingInfo& outInfo) override;
  vst3::tresult activateBus(vst3::MediaType type, vst3::BusDirection dir, int32_t index,
                            vst3::TBool state) override;
  vst3::tresult setActive(vst3::TBool state) override;
  vst3::tresult setComponentState(vst3::IBStream* state) override;
  vst3::tresult getComponentState(vst3::IBStream* state) override;

  // --- IAudioProcessor ---
  vst3::tresult setBusArrangements(vst3::SpeakerArrangement* inputs, int32_t numIns,
                                   vst3::SpeakerArrangement* outputs, int32_t numOuts) override;
  vst3::tresult getBusArrangement(vst3::BusDirection dir, int32_t index,
                                  vst3::SpeakerArrangement& arrangement) override;
  vst3::tresult canProcessSampleSize(int32_t symbolicSampleSize) override;
  uint32_t getLatencySamples() override;
  vst3::tresult setupProcessing(vst3::ProcessSetup& setup) override;
  vst3::tresult setProcessing(vst3::TBool state) override;
  vst3::tresult process(vst3::ProcessData& data) override;
  uint32_t getTailSamples() override;

  // --- IEditController ---
  vst3::tresult setComponentStateOnController(vst3::IBStream* state) override;
  vst3::tresult setControllerState(vst3::IBStream* state) override;
  vst3::tresult getControllerState(vst3::IBStream* state) override;
  int32_t getParameterCount() override;
  vst3::tresult getParameterInfo(int32_t paramIndex, vst3::ParameterInfo& info) override;
  vst3::tresult getParamStringByValue(vst3::ParamID id, vst3::ParamValue valueNormalized,
                                      vst3::String128 string) override;
  vst3::tresult getParamValueByString(vst3::ParamID id, vst3::TChar* string,
                                      vst3::ParamValue& valueNormalized) override;
  vst3::ParamValue normalizedParamToPlain(vst3::ParamID id,
                                          vst3::ParamValue valueNormalized) override;
  vst3::ParamValue plainParamToNormalized(vst3::ParamID id, vst3::ParamValue plainValue) override;
  vst3::ParamValue getParamNormalized(vst3::ParamID id) override;
  vst3::tresult setParamNormalized(vst3::ParamID id, vst3::ParamValue value) override;
  vst3::tresult setComponentHandler(vst3::IComponentHandler* handler) override;
  vst3::IPlugView* createView(vst3::FIDString name) override;

  // --- IConnectionPoint ---
  vst3::tresult connect(vst3::IConnectionPoint* other) override;
  vst3::tresult disconnect(vst3::IConnectionPoint* other) override;
  vst3::tresult notify(vst3::IMessage* message) override;

  // --- IProcessContextRequirements ---
  uint32_t getProcessContextRequirements() override;

  // --- Linux::ITimerHandler: the host run loop's 20 ms tick ---
  void onTimer() override;
  // The same tick from an editor window with timers of its own (Windows,
  // where hosts have no run loop).
  void TickIdleTimer() override { onTimer(); }

  // The editor's own resizes go to the host's frame.
  void EditorResizeFromUI(int pixelWidth, int pixelHeight) override;

protected:
  // Edits from the plug-in side reach the host's handler; inside the process
  // call they wait for the block's output queue or the next idle tick. A
  // change inside an editor gesture is a perform alone; any other is a
  // complete edit.
  void InformHostOfParamChange(int paramIdx, double normalizedValue, bool edit) override;
  void InformHostOfBeginEdit(int paramIdx) override;
  void InformHostOfEndEdit(int paramIdx) override;
  void InformHostOfLatencyChange(int latency) override;

private:
  struct BusState {
    std::atomic<int32_t> channels{0};
    std::atomic<bool> active{false};
    std::atomic<vst3::SpeakerArrangement> arrangement{0};
  };

  bool InsideProcessCall() const;
  // The plug-in parameter with this host identifier, or null (also for the bypass).
  IParam* ParamForId(vst3::ParamID id) const {
    return id < static_cast<vst3::ParamID>(NParams()) ? GetParam(static_cast<int>(id)) : nullptr;
  }
  void InitBuses();
  int NBuses(bool input) const { return input ? nInputBuses : nOutputBuses; }
  BusState* Bus(bool input, int index);
  bool RequestMatchesConfig(const IOConfig& config, const vst3::SpeakerArrangement* inputs,
                            int32_t numIns, const vst3::SpeakerArrangement* outputs,
                            int32_t numOuts) const;
  void ApplyParameterChanges(vst3::IParameterChanges* changes);
  // The audio-thread channel-pointer scratch of one direction and sample type.
  template <typename Sample> std::array<Sample*, kMaxChannels>& ChannelScratch(bool input);
  template <typename Sample> void ProcessBlock(vst3::ProcessData& data);
  // Writes the host's silent output channels as zeros and flags them.
  template <typename Sample>
  static void MarkSilentOutputs(vst3::AudioBusBuffers* buses, int32_t numBuses, int nFrames);
  template <typename Sample>
  int GatherChannels(bool input, vst3::AudioBusBuffers* buses, int32_t numBuses,
                     std::array<Sample*, kMaxChannels>& channels, int& connected, int nFrames);
  void SendPendingEditsToQueue(vst3::IParameterChanges* changes);
  void SendPendingEditsToHandler();
  // One complete edit (begin, perform, end) on the component handler, which must be set.
  void PerformEdit(vst3::ParamID id, vst3::ParamValue normalizedValue);
  // Takes the loop's reference: kept when the timer registers, else released.
  void RegisterIdleTimer(vst3::Linux::IRunLoop* loop);
  void DetachRunLoop();
  // The host's steps of a parameter (0 for a continuous one); index NParams()
  // is the layer's bypass.
  int32_t HostStepCount(int index) const;
  // The plug-in's own normalised value of a parameter or of the bypass.
  double PluginNormalized(int index) const;
  // Forgets the values the host set on the controller, after the plug-in has
  // changed parameters itself.
  void ForgetHostValues();

  InstanceInfo instanceInfo;
  std::atomic<uint32_t> refCount{1};
  // Our framework's headless editor, for the command-line host.
  Vst3HeadlessEditor headlessEditor{static_cast<vst3::IComponent&>(*this), *this};
  bool initialized = false;
  vst3::IComponentHandler* componentHandler = nullptr;
  vst3::Linux::IRunLoop* runLoop = nullptr;
  bool runLoopOfFrame = false;
  Vst3PlugView* attachedView = nullptr;

  int nInputBuses = 0;
  int nOutputBuses = 0;
  std::array<BusState, kMaxBuses> inputBuses;
  std::array<BusState, kMaxBuses> outputBuses;

  // Audio-thread scratch: the host's channel pointers laid out bus after bus.
  std::array<float*, kMaxChannels> inputs32{};
  std::array<float*, kMaxChannels> outputs32{};
  std::array<double*, kMaxChannels> inputs64{};
  std::array<double*, kMaxChannels> outputs64{};

  // Edits made inside the process call, waiting to reach the host.
  std::unique_ptr<std::atomic<bool>[]> editPending;
  std::unique_ptr<std::atomic<double>[]> editValue;
  std::atomic<bool> anyEditPending{false};

  // The normalised value the host last set on the controller for each
  // parameter and the bypass (last slot); NaN when the plug-in changed the
  // parameter after it or told the host otherwise. While the plug-in's value
  // is still the one it made of it, the controller answers it back unchanged.
  std::unique_ptr<std::atomic<double>[]> hostValue;
  std::atomic<bool> latencyChangePending{false};
};
