#pragma once

#include "core/ICMessageBox.h"
#include "core/IExtPDCHandler.h"
#include "core/IMPlugPaths.h"
#include "core/MonitorSettings.h"
#include "core/RelaxedValue.h"
#include "dsp/MonitorProcessorState.h"
#include "framework/PlugBase.h"
#include "state/IXMLParameters.h"
#include "state/IXMLPreset.h"
#include "state/ParamFilterEntry.h"
#include "state/PresetCollection.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Indices of the 34 host parameters.
enum ParamIndex : int {
  kParamGuiScale = 0,
  kParamTooltips = 1,
  kParamBypass = 2,
  kParamProcessingMode = 3,
  kParamXOver1 = 4,
  kParamXOver2 = 5,
  kParamXOver3 = 6,
  kParamXOver4 = 7,
  kParamFilterSlope = 8,
  kParamMuteFirst = 9,  // "LF Mute" .. "HF Mute": 9 to 13
  kParamSoloFirst = 14, // "LF Solo" .. "HF Solo": 14 to 18
  kParamMonitorMode = 19,
  kParamDimOn = 20,
  kParamDimDb = 21,
  kParamOutputVolume = 22,
  kParamMonitorPlacement = 23,
  kParamRouteFirst = 24, // "CH Route 1" .. "CH Route 5": 24 to 28
  kParamKeyboardControl = 29,
  kParamSwap = 30,
  kParamOnlineUpdateCheck = 31,
  kParamSideChainEnable = 32,
  kParamSideChainMonitor = 33,
  kNumParams = 34
};

// Commands from the editor that are not parameters.
enum ActionCode : int {
  ActionAbout = 35,
  ActionCheckForUpdate = 36,
  ActionLoadPresetFromMenu = 37,
  ActionSavePresetAs = 38,
  ActionSaveDefaultPreset = 39,
  ActionScanPresets = 40,
  ActionScaleFromWindow = 41,
  ActionResetScale = 42,
  ActionMinScale = 43,
  ActionFixedScale = 44
};

// The plug-in: one instance per plug-in slot in the host.
class VANTOnogpu : public PlugBase,
                   public IMPlugPaths,
                   public IExtPDCHandler,
                   public IXMLPreset,
                   public IXMLParameters,
                   public IExtSerializer,
                   public ICMessageBox {
public:
  explicit VANTOnogpu(const InstanceInfo& info);
  ~VANTOnogpu() override;

  // --- Framework overrides ---
  void OnEditorOpened() override;
  void OnEditorClosed() override;
  void OnParamChange(int paramIdx, ParamSource source, int sampleOffset) override;
  void RunIdleTasks() override;
  bool SerializeStateChunk(ByteBlock& chunk) const override;
  int UnserializeStateChunk(const ByteBlock& chunk, int startPos) override;
  std::optional<int> CheckStateChunk(const ByteBlock& chunk, int startPos) const override;
  void ProcessAudioBlock(double** inputs, double** outputs, int nFrames) override;
  void ResetProcessing() override;
  void GetBusLabel(bool isInput, int busIdx, int nBuses, std::string& label) const override;

  // --- Parameters ---
  void DefineParameters();
  void ResetMirrorDefaults();
  double FixedScaleFactor(int choice) const;
  // Belongs to the class's set of routines; nothing in the product calls it.
  int ReturnZero() const { return 0; }

  // --- Parameter handler companions ---
  // cause: the source of the change the plug-in answers; only an answer to a
  // person's edit in the editor (kUI) reaches the host as an edit, with a
  // gesture, any other (a host's value corrected, a restored state) as the
  // value alone.
  void SetParamFromPlugin(int paramIdx, double value, bool normalized, ParamSource cause);
  void SetParamFromPlugin(int paramIdx, int value, ParamSource cause);
  void ClearOtherMuteSolo(int clickedIdx);
  // The mirror of a mute (9 to 13) or solo (14 to 18) switch.
  RelaxedValue<int32_t>& MuteSoloMirror(int paramIdx);
  void UpdateControlStates();
  void UpdateBandGains();

  // --- Editor ---
  // Attaches a control to the editor and returns its index in the list.
  int AttachAndGetIndex(IGraphics* ui, IControl* control, int tag, const char* group);

  // --- Processor set-up ---
  void InitDSPOnConstruction();
  void InitDSP();
  void ReportLatency(int latency);

  // Parameter mirrors read by the processor.
  MonitorSettings settings;
  // The processor's own run-time state (banks, smoothers, glides, dim ramp).
  MonitorProcessorState processorState;

  RelaxedValue<bool> aboutPending{false};
  RelaxedValue<bool> updateCheckPending{false};
  RelaxedValue<bool> resizePending{false};
  RelaxedValue<double> guiScale{1.0};
  RelaxedValue<int32_t> tooltipsOn{1};
  RelaxedValue<int32_t> onlineUpdateCheck{1};
  int32_t updateControlIndex = -1;
  std::vector<std::unique_ptr<IParam>> extraParams;
  int32_t extraParamBase = -1;
  bool layoutDone = false;
  PresetCollection presetCollection;
  bool dynamicPresets = false;
  bool useStateRestoreFilter = false;
  const ParamFilterEntry* stateRestoreFilter = nullptr;
  RelaxedValue<bool> editorOpen{false};
  // Editor updates that the parameter handler left for the editor's thread
  // (bits of DeferredEditorWork).
  std::atomic<uint32_t> deferredEditorWork{0};

  // Held by the block and reset calls.
  std::mutex processingLock;
};

// Creates one instance under the process-wide creation lock; construction
// exceptions pass to the caller with the lock released.
VANTOnogpu* CreatePluginInstance(const InstanceInfo& info);
