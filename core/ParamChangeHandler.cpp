#include "core/EditorThreadAccess.h"
#include "core/FilePresetScan.h"
#include "core/HostIdentification.h"
#include "core/VANTOnogpu.h"
#include "dsp/GainFromDecibels.h"
#include "dsp/ProcessorRequests.h"
#include "editor/controls/IBSwitchControlMT.h"
#include "state/PresetFile.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>

// Every change of a host parameter, from any source, and every editor command
// that is not a parameter (the action codes) ends here. The handler copies the
// parameter's plain value into the mirrors that the processor reads, keeps the
// crossovers in order, derives the band gains, asks the processor for a dim
// restart or a bank redesign, makes the small editor updates and ends every
// accepted call with the latency rule.
//
// It runs on its caller's thread and takes no lock: the mirrors are whole-value
// atomics, the banks and the dim ramp change only on the processor's thread
// (the handler leaves requests that the processor applies before its next
// sample), and the editor is touched only from the editor's thread.

namespace {

// The mute and solo switches carry the tags 5 to 14 (parameter index minus 4).
constexpr int kMuteSoloTagOffset = 4;

int32_t Truncated(double v) {
  return static_cast<int32_t>(v);
}

double DimTarget(int32_t dimOn, double dimDb) {
  if (dimOn == 0) return 1.0;
  return GainFromDecibels(dimDb);
}

// Orders dim requests of different threads (see RestartDimRamp); shared by
// all instances, it carries no value.
std::atomic<uint32_t> dimOrderPoint{0};

// Asks the processor to ramp toward the dim target of the current settings.
// Dim switch and level may change on two threads at once; a thread whose
// request could have overtaken a newer one sees the newer settings in its
// re-check and asks again, so the last request follows the last settings.
void RestartDimRamp(VANTOnogpu& plugin) {
  MonitorSettings& s = plugin.settings;
  for (;;) {
    dimOrderPoint.fetch_add(1, std::memory_order_acq_rel);
    const int32_t on = s.dimOn;
    const double db = s.dimDb;
    RequestDimTarget(plugin.processorState, DimTarget(on, db));
    dimOrderPoint.fetch_add(1, std::memory_order_acq_rel);
    if (on == s.dimOn && std::bit_cast<uint64_t>(db) == std::bit_cast<uint64_t>(s.dimDb.load()))
      return;
  }
}

// Crossover k (parameter 4 + k) keeps at least 1 Hz from the current values of
// its neighbouring parameters; when the bounds cross (neighbours less than
// 2 Hz apart) the lower bound wins, whatever the new value. A
// corrected value goes back to the parameter, the host and the controls
// without re-entering the handler.
void OrderCrossover(VANTOnogpu& plugin, int k, double v, ParamSource source) {
  RelaxedValue<double>& mirror = plugin.settings.crossoverHz[k];
  if (v == mirror) return;
  const int idx = kParamXOver1 + k;
  const double lower =
      k == 0 ? plugin.GetParam(kParamXOver1)->MinValue() : plugin.GetParam(idx - 1)->Value() + 1.0;
  const double upper =
      k == 3 ? plugin.GetParam(kParamXOver4)->MaxValue() : plugin.GetParam(idx + 1)->Value() - 1.0;
  double f = v;
  if (f < lower || lower > upper)
    f = lower;
  else if (f > upper)
    f = upper;
  // Only the corrected value is stored, so the processor never sees v itself.
  mirror = f;
  plugin.SetParamFromPlugin(idx, f, false, source);
  // Pro Tools takes a new crossover at once; other hosts glide toward it.
  if (plugin.GetHost() == kHostProTools) RequestBankRedesign(plugin.processorState);
}

// A Shift-click with the left button on the switch of this parameter is in
// progress. Only the editor's own thread can see one; host automation, presets
// and shortcuts never are Shift-clicks.
bool ShiftClickInProgress(VANTOnogpu& plugin, int paramIdx) {
  IGraphics* ui = EditorHere(plugin);
  if (!ui) return false;
  const IControl* control = nullptr;
  try {
    control = ui->GetControlWithTag(paramIdx - kMuteSoloTagOffset);
  } catch (const std::out_of_range&) {
    return false;
  }
  const auto* sw = dynamic_cast<const IBSwitchControlMT*>(control);
  if (sw == nullptr) return false;
  const MouseModifiers& mods = sw->GetMouseMods();
  return mods.L && mods.S;
}

void ChangeMuteSolo(VANTOnogpu& plugin, int paramIdx, double v) {
  RelaxedValue<int32_t>& mirror = plugin.MuteSoloMirror(paramIdx);
  const int32_t t = Truncated(v);
  if (t != mirror) {
    mirror = t;
    if (ShiftClickInProgress(plugin, paramIdx)) plugin.ClearOtherMuteSolo(paramIdx);
  }
  plugin.UpdateBandGains();
}

void ChangeTooltips(VANTOnogpu& plugin, double v) {
  const int32_t t = Truncated(v);
  if (t == plugin.tooltipsOn) return;
  plugin.tooltipsOn = t;
  if (!OnEditorThread(plugin))
    DeferEditorWork(plugin, kDeferTooltips);
  else if (IGraphics* ui = EditorHere(plugin))
    ui->EnableTooltips(t > 0);
}

void ChangeParameter(VANTOnogpu& plugin, int paramIdx, double v, ParamSource source) {
  MonitorSettings& s = plugin.settings;
  switch (paramIdx) {
  case kParamGuiScale:
    if (v != plugin.guiScale) {
      plugin.guiScale = v;
      plugin.resizePending = true;
    }
    break;
  case kParamTooltips:
    ChangeTooltips(plugin, v);
    break;
  case kParamBypass:
    s.bypass = Truncated(v);
    break;
  case kParamProcessingMode:
    s.processingMode = Truncated(v);
    plugin.UpdateControlStates();
    break;
  case kParamXOver1:
  case kParamXOver2:
  case kParamXOver3:
  case kParamXOver4:
    OrderCrossover(plugin, paramIdx - kParamXOver1, v, source);
    break;
  case kParamFilterSlope:
    // Redesigned under every host, also for an unchanged slope (resets, presets).
    s.filterSlope = Truncated(v);
    RequestBankRedesign(plugin.processorState);
    break;
  case kParamMonitorMode:
    s.monitorMode = Truncated(v);
    break;
  case kParamDimOn:
    s.dimOn = Truncated(v);
    RestartDimRamp(plugin);
    break;
  case kParamDimDb:
    s.dimDb = v;
    RestartDimRamp(plugin);
    break;
  case kParamOutputVolume:
    s.outputVolumeDb = v;
    break;
  case kParamMonitorPlacement:
    s.monitorPlacement = Truncated(v);
    break;
  case kParamKeyboardControl:
    break; // the keyboard handler reads the parameter itself
  case kParamSwap:
    s.swapLeftRight = Truncated(v);
    break;
  case kParamOnlineUpdateCheck:
    // Any accepted change turns the automatic check off for this instance.
    plugin.onlineUpdateCheck = 0;
    break;
  case kParamSideChainEnable:
    s.sideChainEnabled = Truncated(v);
    plugin.UpdateControlStates();
    break;
  case kParamSideChainMonitor:
    s.sideChainMonitor = Truncated(v);
    break;
  default:
    if (paramIdx >= kParamMuteFirst && paramIdx < kParamSoloFirst + 5)
      ChangeMuteSolo(plugin, paramIdx, v);
    else if (paramIdx >= kParamRouteFirst && paramIdx < kParamRouteFirst + 5)
      s.channelRoute[paramIdx - kParamRouteFirst] = Truncated(v);
    break;
  }
}

// "GUI Scale" follows a scale action; the host is told, the handler not re-run.
void SetScaleFromAction(VANTOnogpu& plugin, double scale, bool resize) {
  plugin.guiScale = scale;
  plugin.SetParamFromPlugin(kParamGuiScale, scale, false, kUI);
  if (resize) plugin.resizePending = true;
}

// The editor's "Fixed GUI Scale" choice, truncated; -1 when there is none.
int FixedScaleChoice(const VANTOnogpu& plugin) {
  const int position = ActionFixedScale - plugin.extraParamBase;
  if (position < 0 || position >= static_cast<int>(plugin.extraParams.size())) return -1;
  return Truncated(plugin.extraParams[static_cast<size_t>(position)]->Value());
}

void RunAction(VANTOnogpu& plugin, int code) {
  switch (code) {
  case ActionAbout:
    if (EditorHere(plugin) && !plugin.aboutPending) plugin.aboutPending = true;
    break;
  case ActionCheckForUpdate:
    if (EditorHere(plugin) && !plugin.updateCheckPending) plugin.updateCheckPending = true;
    break;
  case ActionLoadPresetFromMenu:
  case ActionSavePresetAs:
    // These act on the file path of a preset-menu control under tag 2. This
    // editor has no such control, so there is no path and nothing to do.
    break;
  case ActionSaveDefaultPreset:
    // A failed write leaves the file as it was; the menu reports nothing.
    if (EditorHere(plugin)) SaveDefaultPreset(plugin, plugin.presetFolder);
    break;
  case ActionScanPresets:
    if (EditorHere(plugin)) ScanFilePresets(plugin);
    break;
  case ActionScaleFromWindow:
    // The window already has this scale: no resize. A scale that is waiting
    // for the next idle tick (asked for while the editor was closed or a menu
    // was open) is not overwritten by the scale the window has until then,
    // which the corner resizer reports when a re-opened editor is laid out.
    if (plugin.resizePending) break;
    if (IGraphics* ui = EditorHere(plugin))
      SetScaleFromAction(plugin, static_cast<double>(ui->GetDrawScale()), false);
    break;
  case ActionResetScale:
    SetScaleFromAction(plugin, 1.0, true);
    break;
  case ActionMinScale:
    SetScaleFromAction(plugin, plugin.GetParam(kParamGuiScale)->MinValue(), true);
    break;
  case ActionFixedScale:
    SetScaleFromAction(plugin, plugin.FixedScaleFactor(FixedScaleChoice(plugin)), true);
    break;
  default:
    break;
  }
}

// Hosts that are told of a latency of 0 at once; the others get the desired
// latency from the idle handler or, under Pro Tools, from the block call.
bool TakesLatencyFromHandler(int hostId) {
  switch (hostId) {
  case kHostFLStudio:
  case kHostLogic:
  case kHostGarageband:
  case kHostStudioOne:
  case kHostWaveform:
  case kHostSadie:
    return true;
#if defined(VANTO_BUILD_VST2)
  case kHostAbletonLive:
    return true;
#endif
  default:
    return false;
  }
}

} // namespace

void VANTOnogpu::OnParamChange(int paramIdx, ParamSource source, int) {
  // Only the four sources this plug-in sends are taken.
  if (source < kReset || source > kUI) return;
  IParam* param = GetParam(paramIdx); // null for action codes and index 34
  if (source == kHost && param && param->HasFlag(IParam::NotAutomatable)) return;

  if (param)
    ChangeParameter(*this, paramIdx, param->Value(), source);
  else if (paramIdx >= ActionAbout && paramIdx <= ActionFixedScale)
    RunAction(*this, paramIdx);

  desiredLatency = 0;
  if (TakesLatencyFromHandler(GetHost()) && GetLatency() != 0) ReportLatency(0);
}
