#pragma once

#include "framework/EmbeddedEditor.h"
#include "framework/HeadlessEditor.h"
#include "framework/IPlugAPIBase.h"
#include "framework/IPlugProcessor.h"
#include "framework/InstanceInfo.h"
#include "framework/clap/ClapAbi.h"
#include "framework/clap/ClapEditQueue.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// The plug-in base of the CLAP build. It owns the plug-in record handed to the
// host (its plugin_data points back at the instance) and answers the
// extensions: parameters (the plug-in's, by index, and the host bypass after
// them, all in plain values), state (the plug-in's chunk followed by a bypass
// word, as the VST 3 build keeps it), audio ports (main stereo in and out, a
// stereo side chain, four more stereo outputs; 32 and 64 bits), latency, the
// editor in the host's X11 window on the host's timers and descriptors, and
// our framework's headless editor. Host parameter events take effect at their
// sample: the block is processed in pieces between them.
class EditorThread;

class IPlugCLAP : public IPlugAPIBase, public IPlugProcessor {
public:
  // A state stream is read in pieces of this many bytes.
  static constexpr int kStateReadPiece = 4096;
  // Largest block the conversion buffers are sized for; longer host blocks
  // are processed in pieces.
  static constexpr int kMaxPreparedBlock = 65536;
  static constexpr int kMaxChannels = 32;
  static constexpr int kMaxPorts = 8;
  // The processor's range of sample rates; activation at another is refused.
  static constexpr double kMinSampleRate = 8000.0;
  static constexpr double kMaxSampleRate = 384000.0;

  IPlugCLAP(const InstanceInfo& info, const PluginConfig& config);
  ~IPlugCLAP() override;

  // The entry hands the host's record and the descriptor to a new instance
  // before the host sees it; no host call is made until `init`.
  void AttachHost(const clap::Host* host, const clap::PluginDescriptor* descriptor);
  const clap::Plugin* ClapPlugin() const { return &plugin; }
  // Closes the editor and gives back the host's timers; the record's destroy
  // call runs it while the whole plug-in still exists.
  void Teardown();
  // The instance behind a record the host passes back; null for one this
  // layer did not fill.
  static IPlugCLAP* FromPlugin(const clap::Plugin* plugin);

  // The host bypass's parameter identifier, after the plug-in's parameters.
  clap::Id BypassParamId() const { return static_cast<clap::Id>(NParams()); }
  bool IsActive() const { return active; }
  bool IsProcessing() const { return processing; }

  // The editor's own resizes go to the host's window through the host.
  void EditorResizeFromUI(int pixelWidth, int pixelHeight) override;

  // --- The extension calls, public for the layer's thunks and tests ---
  bool Init();
  bool Activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames);
  void Deactivate();
  bool StartProcessing();
  void StopProcessing();
  void Reset();
  int32_t Process(const clap::Process& process);
  const void* GetExtension(const char* id) const;
  // The host's answer to the callback asked for in init: the idle timer.
  void OnMainThread();

  uint32_t ParamCount() const { return static_cast<uint32_t>(NParams()) + 1; }
  bool ParamInfo(uint32_t index, clap::ParamInfo& info) const;
  bool ParamValue(clap::Id id, double& value) const;
  bool ParamValueToText(clap::Id id, double value, char* buffer, uint32_t capacity) const;
  bool ParamTextToValue(clap::Id id, const char* text, double& value) const;
  void Flush(const clap::InputEvents* in, const clap::OutputEvents* out);

  bool SaveState(const clap::OStream* stream);
  bool LoadState(const clap::IStream* stream);

  uint32_t AudioPortCount(bool isInput) const;
  bool AudioPortInfo(uint32_t index, bool isInput, clap::AudioPortInfo& info) const;

  // --- Editor (IPlugCLAPGui.cpp) ---
  bool GuiIsApiSupported(const char* api, bool isFloating) const;
  bool GuiCreate(const char* api, bool isFloating);
  void GuiDestroy();
  bool GuiGetSize(uint32_t& width, uint32_t& height);
  // Whether the host may resize the editor: the configuration decides, as for VST 3.
  bool GuiCanResize() const { return GetConfig().plugHostResize; }
  bool GuiGetResizeHints(clap::GuiResizeHints& hints) const;
  bool GuiAdjustSize(uint32_t& width, uint32_t& height);
  bool GuiSetSize(uint32_t width, uint32_t height);
  bool GuiSetParent(const clap::Window* window);
  void OnTimer(clap::Id timerId);
  void OnFd(int fd, uint32_t flags);
  // Whether the editor is open in a host window, and the host timers it runs on.
  bool GuiParented() const { return embeddedEditor.IsOpen(); }
  bool GuiShow(bool shown);
  bool HeadlessRequest(const HeadlessEditorRequest* request) {
    return headlessEditor.Perform(request);
  }

protected:
  // Edits from the plug-in side: inside the host's process or flush call they
  // go straight to its output list, else they queue for the next one and the
  // host is asked to flush.
  void InformHostOfParamChange(int paramIdx, double normalizedValue, bool edit) override;
  void InformHostOfBeginEdit(int paramIdx) override;
  void InformHostOfEndEdit(int paramIdx) override;
  void InformHostOfLatencyChange(int samples) override;

private:
  template <typename T> const T* HostExtension(const char* id) const;
  // Whether the host says the call came on a thread it must not (the host's
  // thread check, when offered); such a call is refused and logged.
  bool OffMainThread(const char* call) const;
  void Log(int32_t severity, const char* message) const;
  void SendEdit(const ClapEditQueue::Edit& edit);
  void RequestFlush();
  // Applies one host event; false for events this plug-in does not take.
  void ApplyEvent(const clap::EventHeader& header);
  void ApplyInputEvents(const clap::InputEvents* in);
  template <typename Sample> std::array<Sample*, kMaxChannels>& HostChannels(bool input);
  template <typename Sample> std::array<Sample*, kMaxChannels>& PieceChannels(bool input);
  template <typename Sample> void GatherChannels(const clap::Process& process);
  // Processes frames [start, end) of the gathered channels.
  template <typename Sample> void ProcessRange(uint32_t start, uint32_t end);
  // Writes silent output channels as exact zeros (SilentChannel.h) and flags
  // them constant, so that the host may skip them.
  template <typename Sample> void MarkSilentOutputs(const clap::Process& process);
  // Whether each parameter takes whole numbers only (a host's fraction is cut off).
  void DescribeParamSteps();
  // The nearest size the editor takes; asked again with it, the same size.
  bool ConstrainEditorSize(int& width, int& height);
  void RegisterIdleTimer();
  void UnregisterIdleTimer();
  void RegisterEditorSources();
  void UnregisterEditorSources();
  // Serialises a host call with the editor's own thread, if it runs.
  std::unique_lock<std::recursive_mutex> HoldEditor();

  InstanceInfo instanceInfo;
  clap::Plugin plugin{};
  const clap::Host* host = nullptr;
  const clap::HostParams* hostParams = nullptr;
  const clap::HostLatency* hostLatency = nullptr;
  const clap::HostGui* hostGui = nullptr;
  const clap::HostTimerSupport* hostTimers = nullptr;
  const clap::HostPosixFdSupport* hostFds = nullptr;
  const clap::HostThreadCheck* hostThreadCheck = nullptr;
  const clap::HostLog* hostLog = nullptr;
  bool initialized = false;
  std::atomic<bool> active{false};
  std::atomic<bool> processing{false};
  bool activating = false;
  // The longest block the host may pass while active, from activate.
  uint32_t activeMaxFrames = 0;
  std::atomic<bool> latencyChangePending{false};
  std::atomic<bool> flushRequested{false};

  ClapEditQueue edits;
  // Our framework's headless editor, for the command-line host.
  HeadlessEditor headlessEditor{*this};
  // The editor in the host's window; the host's timers and descriptor watch run it.
  EmbeddedEditor embeddedEditor{*this};
  bool guiCreated = false;
  // A size the host set before the editor had its window.
  uint32_t pendingWidth = 0;
  uint32_t pendingHeight = 0;
  clap::Id idleTimerId = clap::kInvalidId;
  clap::Id frameTimerId = clap::kInvalidId;
  int watchedFd = -1;
  // Runs the editor for a host that offers no timers.
  std::unique_ptr<EditorThread> ownThread;

  std::vector<uint8_t> integerParams;
  // The ports' channel counts, from the channel-I/O text.
  std::vector<int> inPortWidths;
  std::vector<int> outPortWidths;
  // Audio-thread scratch: the host's channel pointers, port after port, and
  // the same moved to the start of a piece.
  bool use64 = false;
  int inConnected = 0;
  int outConnected = 0;
  std::array<float*, kMaxChannels> in32{}, out32{}, pieceIn32{}, pieceOut32{};
  std::array<double*, kMaxChannels> in64{}, out64{}, pieceIn64{}, pieceOut64{};
};
