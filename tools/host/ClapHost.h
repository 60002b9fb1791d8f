#pragma once

#include "framework/clap/ClapAbi.h"
#include "tools/host/HostListener.h"
#include "tools/host/PluginHost.h"
#include "tools/host/SharedLibrary.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class HostRunLoop;

// Hosts one CLAP plug-in the way a DAW does: reads clap_entry, creates the
// first plug-in of the factory with a host record of its own, initialises
// and activates it, and processes 32-bit blocks with the parameter changes
// set since the last block as events at the block's start. Its host
// extensions: params (a flush asked for on a thread other than the audio
// thread is carried out at once, never while a block runs), state, latency,
// gui (resize requests reach the listener), timer and descriptor support on
// the run loop of the editor, thread check (the thread that made the host is
// the main thread; the thread inside Process the audio thread) and log.
// Parameter values are plain; the "normalised" values of the told changes
// and of ParameterValue::Kind::Normalized are positions in the plain range.
class ClapHost final : public PluginHost {
public:
  explicit ClapHost(std::unique_ptr<SharedLibrary> module);
  ~ClapHost() override;
  ClapHost(const ClapHost&) = delete;
  ClapHost& operator=(const ClapHost&) = delete;

  PluginDescription Describe() override;
  std::vector<HostedParameter> Parameters() override;
  void SetParameter(int index, const ParameterValue& value) override;
  std::string ParameterDisplay(int index) override;

  void Prepare(const ChannelLayout& layout, double sampleRate, int maxBlockSize) override;
  void Process(const float* const* inputs, float* const* outputs, int frames) override;

  std::vector<uint8_t> SaveState() override;
  void RestoreState(const std::vector<uint8_t>& state) override;

  std::vector<ToldChange> TakeToldChanges() override;
  bool EditorRequest(const HeadlessEditorRequest& request) override;
  void SetListener(HostListener* newListener) override { listener = newListener; }
  std::unique_ptr<HostedEditor> MakeEditor(HostRunLoop& loop, bool offerRunLoop) override;

  // --- For tests and the hosted editor ---
  const clap::Plugin& Plugin() const { return *plugin; }
  template <typename T> const T* Extension(const char* id) const {
    return static_cast<const T*>(plugin->getExtension(plugin, id));
  }
  // The parameter's identifier and its plain value.
  clap::Id ParamId(int index) const;
  double PlainValue(int index) const;
  // Every event the plug-in pushed to the output lists, in order.
  std::vector<std::string> TakeEventLog();
  // The messages the plug-in logged.
  std::vector<std::string> TakeLogMessages();
  int FlushCount() const { return flushes; }
  // Timers and descriptors go to this loop from now on (null: kept until one comes).
  void SetRunLoop(HostRunLoop* loop);
  int RegisteredTimers() const;
  bool RegisteredFd() const { return !fds.empty(); }
  // Answers a resize request from the plug-in's editor (via the listener).
  bool RequestResize(uint32_t width, uint32_t height);
  // How per-call stream sizes are capped in save and restore (partial reads and writes).
  void SetStreamPieceBytes(uint64_t bytes) { streamPiece = bytes; }

private:
  struct Timer {
    clap::Id id;
    uint32_t periodMs;
    int loopId;
  };
  struct Fd {
    int fd;
    int loopId;
  };

  static const void* GetHostExtension(const clap::Host* host, const char* id);
  static ClapHost* From(const clap::Host* host);
  void Stop();
  void FlushNow();
  void OnOutputEvent(const clap::EventHeader& event);
  const clap::ParamInfo& Info(int index) const;
  double ToPosition(int index, double plain) const;
  void AddToLoop(Timer& timer);
  void AddToLoop(Fd& fd);

  // Host extension callbacks.
  static void ParamsRescan(const clap::Host*, uint32_t);
  static void ParamsClear(const clap::Host*, clap::Id, uint32_t);
  static void ParamsRequestFlush(const clap::Host*);
  static void StateMarkDirty(const clap::Host*);
  static void LatencyChanged(const clap::Host*);
  static bool GuiRequestResize(const clap::Host*, uint32_t, uint32_t);
  static bool GuiRequestShowHide(const clap::Host*);
  static void GuiResizeHintsChanged(const clap::Host*);
  static void GuiClosed(const clap::Host*, bool);
  static bool TimerRegister(const clap::Host*, uint32_t, clap::Id*);
  static bool TimerUnregister(const clap::Host*, clap::Id);
  static bool FdRegister(const clap::Host*, int, uint32_t);
  static bool FdModify(const clap::Host*, int, uint32_t);
  static bool FdUnregister(const clap::Host*, int);
  static bool IsMainThread(const clap::Host*);
  static bool IsAudioThread(const clap::Host*);
  static void LogMessage(const clap::Host*, int32_t, const char*);

  std::unique_ptr<SharedLibrary> library;
  const clap::PluginEntry* entry = nullptr;
  clap::Host hostRecord{};
  const clap::Plugin* plugin = nullptr;
  const clap::PluginParams* params = nullptr;
  const clap::PluginState* state = nullptr;
  std::vector<clap::ParamInfo> infos;
  std::thread::id mainThread;
  bool initialized = false;
  bool active = false;
  std::atomic<bool> processing{false};
  ChannelLayout layout;
  int maxBlock = 0;
  int64_t steadyTime = 0;

  // The audio call and the flush are never at once.
  std::recursive_mutex audioLock;
  std::mutex pendingLock;
  std::vector<clap::EventParamValue> pending; // host changes for the next block
  std::mutex toldLock;
  std::vector<ToldChange> told;
  std::vector<std::string> eventLog;
  std::vector<std::string> logMessages;
  std::atomic<HostListener*> listener{nullptr};
  std::atomic<int> flushes{0};
  std::atomic<bool> latencyChanges{false};
  uint64_t streamPiece = 1024;

  HostRunLoop* loop = nullptr;
  std::vector<Timer> timers;
  std::vector<Fd> fds;
  clap::Id nextTimerId = 0;
};
