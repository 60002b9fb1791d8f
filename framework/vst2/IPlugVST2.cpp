/*
 * Binds one plug-in instance to the VST 2.4 record it hands the host. The constructor fills the
 * record with static callbacks and stores `this` in its object field. Each callback finds the
 * instance again through FromEffect and forwards to a member method, and Dispatch routes each
 * opcode to programs, parameters, processing setup, chunks, pins or the editor. Calls back to the
 * host go through HostCall, and the notifications stay silent until kEffOpen sets `opened`.
 * kEffClose deletes the instance, and the record goes with it.
 */
#include "framework/vst2/IPlugVST2.h"

#include "core/HostIdentification.h"
#include "framework/ChannelNames.h"
#include "framework/HostKeys.h"
#include "framework/ParamValueText.h"
#include "framework/graphics/IGraphics.h"
#include "framework/graphics/PlatformGraphics.h"
#include "framework/vst2/HostText.h"
#include "framework/vst2/Vst2HeadlessEditor.h"
#include "framework/vst2/VstEffectOpcodes.h"
#include "framework/vst2/VstHostOpcodes.h"
#include "framework/vst2/VstParameterProperties.h"
#include "framework/vst2/VstPinProperties.h"
#include "framework/vst2/VstSpeakerArrangement.h"
#include "framework/vst2/VstTextLimits.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Computes every flag except the editor bit, which UpdateEffectFlags adds later. A plugType of 1
// marks a synth, the same test Dispatch uses for the category. CanMono is set when any IO
// configuration has exactly one channel in total on its input side.
int32_t InitialFlags(const PluginConfig& config, const std::vector<IOConfig>& ioConfigs) {
  int32_t flags = kVstFlagCanReplacing | kVstFlagCanDoubleReplacing;
  if (config.plugDoesChunks) flags |= kVstFlagProgramChunks;
  if (config.plugType == 1) flags |= kVstFlagIsSynth;
  for (const IOConfig& io : ioConfigs)
    if (io.TotalChannels(true) == 1) flags |= kVstFlagCanMono;
  return flags;
}

// Ardour makes its window for a VST 2.4 editor this many pixels taller than
// the rectangle it is given, and they stay black below the editor.
constexpr int kArdourExtraHeight = 6;

} // namespace

IPlugVST2::IPlugVST2(const InstanceInfo& info, const PluginConfig& config)
    : IPlugAPIBase(config), IPlugProcessor(config), instanceInfo(info) {
  effect.magic = kVstEffectMagic;
  effect.dispatcher = &IPlugVST2::DispatchProc;
  effect.process = &IPlugVST2::ProcessAccumulatingProc;
  effect.setParameter = &IPlugVST2::SetParameterProc;
  effect.getParameter = &IPlugVST2::GetParameterProc;
  effect.numPrograms = NPresets();
  effect.numParams = NParams();
  effect.numInputs = MaxNChannels(true);
  effect.numOutputs = MaxNChannels(false);
  // baseFlags keeps the flags without the editor bit, so UpdateEffectFlags can recompute that bit
  // on each dispatcher call without losing the others.
  baseFlags = InitialFlags(config, IOConfigs());
  effect.initialDelay = config.latency;
  effect.ioRatio = 1.0f;
  effect.object = this;
  effect.uniqueID = config.uniqueID;
  // The packed vendor version is turned into the decimal form the record carries; see
  // EffectVersion.
  effect.version = EffectVersion(config.vendorVersion);
  effect.processReplacing = &IPlugVST2::ProcessReplacingProc;
  effect.processDoubleReplacing = &IPlugVST2::ProcessDoubleReplacingProc;
  UpdateEffectFlags();

  // Lays out one block of kAccumulatePiece floats per output in a single vector, and
  // accumulateOutputs points into it. The vector must not be reallocated afterwards, or those
  // pointers would dangle. With zero outputs both stay empty.
  accumulateScratch.assign(static_cast<size_t>(effect.numOutputs) * kAccumulatePiece, 0.0f);
  accumulateOutputs.resize(static_cast<size_t>(effect.numOutputs));
  for (int c = 0; c < effect.numOutputs; ++c)
    accumulateOutputs[static_cast<size_t>(c)] =
        accumulateScratch.data() + static_cast<size_t>(c) * kAccumulatePiece;
  // The pointers are refilled for each piece in ProcessAccumulating, so only the size matters
  // here.
  accumulateInputs.resize(static_cast<size_t>(effect.numInputs));
}

IPlugVST2::~IPlugVST2() {
  // A host that keeps the record past close finds no instance behind it.
  effect.magic = 0;
  effect.object = nullptr;
}

// Returns the instance only when the record carries the magic value and this class's dispatcher. A
// record filled by other code gives nullptr, and so does one whose destructor already cleared the
// magic.
IPlugVST2* IPlugVST2::FromEffect(AEffect* effect) {
  if (effect == nullptr || effect->magic != kVstEffectMagic ||
      effect->dispatcher != &IPlugVST2::DispatchProc)
    return nullptr;
  return static_cast<IPlugVST2*>(effect->object);
}

// Splits the word into a 16-bit major and 8-bit minor and bugfix fields, then builds digits. For
// example 0x00010203 gives major 1, minor 2, bugfix 3, and ((1*10+2)*10+3)*10 = 1230.
int32_t IPlugVST2::EffectVersion(int32_t versionWord) {
  int32_t major = (versionWord >> 16) & 0xFFFF;
  int32_t minor = (versionWord >> 8) & 0xFF;
  int32_t bugfix = versionWord & 0xFF;
  return ((major * 10 + minor) * 10 + bugfix) * 10;
}

void IPlugVST2::UpdateEffectFlags() {
  // Hosts are offered an editor only where the platform can show it in their window.
  const bool editor = HasUI() && PlatformHasEditorWindow();
  // Called from the constructor and again before every dispatched opcode, so the host sees a
  // change to HasUI on its next call.
  effect.flags = baseFlags | (editor ? kVstFlagHasEditor : 0);
}

intptr_t IPlugVST2::HostCall(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  // When the host gave no callback, every host call returns 0.
  auto host = reinterpret_cast<AudioMasterCallback>(instanceInfo.hostCallback);
  if (host == nullptr) return 0;
  return host(&effect, opcode, index, value, ptr, opt);
}

void IPlugVST2::InformHostOfParamChange(int paramIdx, double normalizedValue, bool edit) {
  // Before the host has opened the record it does not know it yet.
  if (!opened) return;
  // Without an open gesture for this parameter (InHostGesture false), an edit is wrapped in begin
  // and end, so the host gets a whole gesture. Inside a gesture, only the automate call goes out,
  // because InformHostOfBeginEdit and InformHostOfEndEdit send the bounds. The normalized value is
  // narrowed to float for the call.
  const bool complete = edit && !InHostGesture(paramIdx);
  if (complete) HostCall(kHostBeginEdit, paramIdx);
  HostCall(kHostAutomate, paramIdx, 0, nullptr, static_cast<float>(normalizedValue));
  if (complete) HostCall(kHostEndEdit, paramIdx);
}

void IPlugVST2::InformHostOfBeginEdit(int paramIdx) {
  if (opened) HostCall(kHostBeginEdit, paramIdx);
}

void IPlugVST2::InformHostOfEndEdit(int paramIdx) {
  if (opened) HostCall(kHostEndEdit, paramIdx);
}

void IPlugVST2::EditorResizeFromUI(int pixelWidth, int pixelHeight) {
  // The width travels in the index argument and the height in the value argument.
  if (opened) HostCall(kHostSizeWindow, pixelWidth, pixelHeight);
}

void IPlugVST2::InformHostOfLatencyChange(int samples) {
  // The record is updated even before open, so a host that reads initialDelay later still sees the
  // new latency. kHostIOChanged asks an open host to read it again.
  effect.initialDelay = samples;
  if (opened) HostCall(kHostIOChanged);
}

// --- Record callbacks ---

intptr_t IPlugVST2::DispatchProc(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                 void* ptr, float opt) {
  IPlugVST2* plug = FromEffect(effect);
  if (plug == nullptr) return 0;
  // The instance is deleted, and nothing after this point may touch plug or the record.
  if (opcode == kEffClose) {
    delete plug; // the record goes with the instance
    return 0;
  }
  // The has-editor bit follows the framework's flag, which the plug-in may
  // clear after the record was filled.
  plug->UpdateEffectFlags();
  return plug->Dispatch(opcode, index, value, ptr, opt);
}

void IPlugVST2::ProcessReplacingProc(AEffect* effect, float** inputs, float** outputs,
                                     int32_t nFrames) {
  IPlugVST2* plug = FromEffect(effect);
  // Zero or negative frame counts are ignored. The channel counts come from the record, not from
  // the host.
  if (plug == nullptr || nFrames <= 0) return;
  plug->ProcessBuffers(inputs, effect->numInputs, outputs, effect->numOutputs, nFrames);
}

void IPlugVST2::ProcessDoubleReplacingProc(AEffect* effect, double** inputs, double** outputs,
                                           int32_t nFrames) {
  IPlugVST2* plug = FromEffect(effect);
  if (plug == nullptr || nFrames <= 0) return;
  plug->ProcessBuffers(inputs, effect->numInputs, outputs, effect->numOutputs, nFrames);
}

void IPlugVST2::ProcessAccumulatingProc(AEffect* effect, float** inputs, float** outputs,
                                        int32_t nFrames) {
  IPlugVST2* plug = FromEffect(effect);
  if (plug == nullptr || nFrames <= 0) return;
  plug->ProcessAccumulating(inputs, outputs, nFrames);
}

// The host's outputs already hold a signal, so each piece is rendered into scratch and added on
// top. A block two and a half pieces long runs three pieces, the last with half the frames. A null
// inputs array or a null input channel is passed on as a null input. Rendering happens even when
// outputs is null, so processing still advances through the block.
void IPlugVST2::ProcessAccumulating(float** inputs, float** outputs, size_t nFrames) {
  for (size_t offset = 0; offset < nFrames; offset += kAccumulatePiece) {
    const int frames = static_cast<int>(std::min<size_t>(kAccumulatePiece, nFrames - offset));
    for (int c = 0; c < effect.numInputs; ++c) {
      float* in = inputs ? inputs[c] : nullptr;
      accumulateInputs[static_cast<size_t>(c)] = in ? in + offset : nullptr;
    }
    ProcessBuffers(accumulateInputs.data(), effect.numInputs, accumulateOutputs.data(),
                   effect.numOutputs, frames);
    if (outputs == nullptr) continue;
    for (int c = 0; c < effect.numOutputs; ++c) {
      float* out = outputs[c];
      if (out == nullptr) continue;
      const float* rendered = accumulateOutputs[static_cast<size_t>(c)];
      for (int i = 0; i < frames; ++i) out[offset + i] += rendered[i];
    }
  }
}

void IPlugVST2::SetParameterProc(AEffect* effect, int32_t index, float value) {
  IPlugVST2* plug = FromEffect(effect);
  // Out-of-range indexes and NaN or infinite values are dropped. Other values are clamped, so 1.7
  // becomes 1.0 and -0.2 becomes 0.0. The change is then reported with source kHost and sample
  // offset -1.
  if (plug == nullptr || index < 0 || index >= plug->NParams() || !std::isfinite(value)) return;
  plug->SetParameterFromHost(index, std::clamp(static_cast<double>(value), 0.0, 1.0));
  plug->OnParamChange(index, kHost, -1);
}

// Reads the current plain value and normalizes it. An unknown record or index reads as 0.
float IPlugVST2::GetParameterProc(AEffect* effect, int32_t index) {
  IPlugVST2* plug = FromEffect(effect);
  if (plug == nullptr) return 0.0f;
  const IParam* param = plug->GetParam(index);
  if (param == nullptr) return 0.0f;
  return static_cast<float>(param->NormalizeValue(param->Value()));
}

// --- Dispatcher ---

intptr_t IPlugVST2::Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  // The opcodes that carry a string use ptr as a char buffer.
  char* text = static_cast<char*>(ptr);
  switch (opcode) {
  case kEffOpen:
    Open();
    return 0;

  case kEffSetProgram:
    // Re-selecting the current program keeps the live values.
    if (value >= 0 && value < NPresets() && value != GetCurrentPresetIdx())
      RestorePreset(static_cast<int>(value));
    return 0;
  case kEffGetProgram:
    return GetCurrentPresetIdx();
  case kEffSetProgramName:
    if (text == nullptr) return 0;
    // strnlen stops at kMaxNameLength, so a host buffer without a terminator is not read past that
    // length.
    if (PresetRecord* preset = GetPreset(GetCurrentPresetIdx()))
      preset->SetName(std::string(text, strnlen(text, PresetRecord::kMaxNameLength)));
    return 0;
  case kEffGetProgramName: {
    const PresetRecord* preset = GetPreset(GetCurrentPresetIdx());
    // Returns 1 only when the preset exists and the host buffer was written.
    return preset && CopyTextForHost(text, kVstProgNameLimit, preset->name) ? 1 : 0;
  }
  case kEffGetProgramNameIndexed: {
    const PresetRecord* preset = GetPreset(index);
    return preset && CopyTextForHost(text, kVstProgNameLimit, preset->name) ? 1 : 0;
  }
  case kEffBeginSetProgram:
  case kEffEndSetProgram:
    return 0;

  case kEffGetParamLabel:
  case kEffGetParamDisplay:
  case kEffGetParamName:
    return GetParamText(opcode, index, text) ? 1 : 0;
  case kEffString2Parameter:
    // SetParamFromText also answers the host's null-text query.
    return SetParamFromText(index, text) ? 1 : 0;
  case kEffCanBeAutomated: {
    const IParam* param = GetParam(index);
    // Unknown indexes answer 0.
    return param && !param->HasFlag(IParam::NotAutomatable) ? 1 : 0;
  }
  case kEffGetParameterProperties:
    return FillParameterProperties(index, static_cast<VstParameterProperties*>(ptr)) ? 1 : 0;

  case kEffSetSampleRate:
    // The sample rate arrives in the float argument, the block size in the value argument.
    SetSampleRateFromHost(opt);
    return 0;
  case kEffSetBlockSize:
    SetBlockSizeFromHost(value);
    return 0;
  case kEffMainsChanged:
    // Only switching off (value 0) resets processing. Switching on does nothing here.
    if (value == 0) ResetProcessing();
    return 0;
  case kEffSetBypass:
    SetBypassed(value != 0);
    // Bypass is always acknowledged with 1.
    return 1;
  case kEffSetProcessPrecision:
    // Both precisions are always available: the host picks the callback.
    return value == kVstPrecision32 || value == kVstPrecision64 ? 1 : 0;
  case kEffSetSpeakerArrangement:
    // The input arrangement arrives packed in the value argument, the output arrangement in ptr.
    return SetSpeakerArrangement(reinterpret_cast<const VstSpeakerArrangement*>(value),
                                 static_cast<const VstSpeakerArrangement*>(ptr));
  case kEffGetInputProperties:
  case kEffGetOutputProperties:
    return FillPinProperties(opcode == kEffGetInputProperties, index,
                             static_cast<VstPinProperties*>(ptr))
               ? 1
               : 0;
  case kEffStartProcess:
  case kEffStopProcess:
    return 0;

  case kEffGetChunk:
    // Index 0 selects the whole bank. Any other index selects the current program's state.
    return GetChunk(index == 0, static_cast<void**>(ptr));
  case kEffSetChunk:
    // The size of the host's data arrives in the value argument.
    return SetChunk(index == 0, ptr, value);

  case kEffGetEffectName:
    return CopyTextForHost(text, kVstEffectNameLimit, GetPluginName()) ? 1 : 0;
  case kEffGetVendorString:
    return CopyTextForHost(text, kVstVendorLimit, GetMfrName()) ? 1 : 0;
  case kEffGetProductString:
    return CopyTextForHost(text, kVstProductLimit, GetProductName()) ? 1 : 0;
  case kEffGetVendorVersion:
    return effect.version;
  case kEffGetPlugCategory:
    return GetConfig().plugType == 1 ? kVstCategorySynth : kVstCategoryEffect;
  case kEffGetVstVersion:
    return kVstInterfaceVersion;
  case kEffCanDo:
    return CanDo(text);
  case kEffGetTailSize:
    return 0;
  case kEffProcessEvents:
  case kEffGetNumMidiInputChannels:
  case kEffGetNumMidiOutputChannels:
    return 0;

  case kEffVendorSpecific:
    // Only the headless editor's code is handled; other vendor requests answer 0.
    if (index != kHeadlessEditorCode) return 0;
    return headlessEditor.Perform(static_cast<const HeadlessEditorRequest*>(ptr)) ? 1 : 0;

  case kEffEditIdle:
    // The host's editor thread: the window's events and redraw, then the idle tick.
    embeddedEditor.Idle();
    return 0;
  case kEffIdle:
    // The host's general idle call drives the plug-in's timer.
    GetTimer().Fire();
    return 0;
  case kEffEditGetRect:
    return GetEditorRect(ptr);
  case kEffEditOpen:
    // The editor's thread is the one that opens it.
    return ptr != nullptr && OpenEditorOnThisThread(ptr) ? 1 : 0;
  case kEffEditClose:
    CloseEditor();
    return 0;
  case kEffEditKeyDown:
  case kEffEditKeyUp:
    // The character arrives in index, the virtual key in value and the modifiers in the float
    // argument.
    return EditorKey(opcode == kEffEditKeyDown, index, value, opt);

  default:
    return 0;
  }
}

// Hands the host a pointer to the member editorRect, so the rectangle outlives the call. Both
// sides are clamped to INT16_MAX. For Ardour, a 400-pixel height is reported as 394, and never as
// less than 1. When no size is available the host's pointer is left null and 0 is returned.
intptr_t IPlugVST2::GetEditorRect(void* ptr) {
  if (ptr == nullptr) return 0;
  auto** rect = static_cast<VstEditorRect**>(ptr);
  *rect = nullptr;
  int width = 0;
  int height = 0;
  if (!GetEditorPixelSize(width, height)) return 0;
  // Ardour gets a rectangle that much shorter, so that its window fits the
  // editor.
  if (GetHost() == kHostArdour) height = std::max(height - kArdourExtraHeight, 1);
  editorRect = {0, 0, static_cast<int16_t>(std::min(height, INT16_MAX)),
                static_cast<int16_t>(std::min(width, INT16_MAX))};
  *rect = &editorRect;
  return 1;
}

intptr_t IPlugVST2::EditorKey(bool down, int32_t character, intptr_t virtualKey, float modifiers) {
  IGraphics* ui = GetUI();
  if (ui == nullptr || !EditorIsOpen()) return 0;
  // Non-finite modifiers count as none, and a negative character becomes 0.
  const int mods = std::isfinite(modifiers) ? static_cast<int>(modifiers) : 0;
  const IKeyPress key = KeyPressFromHost(static_cast<uint32_t>(std::max(character, 0)),
                                         static_cast<int>(virtualKey), mods);
  // A press with neither a key code nor text is left to the host.
  if (key.key == KeyCode::None && key.utf8[0] == '\0') return 0;
  // The current mouse position is passed along as the key's position.
  const bool taken = down ? ui->OnKeyDown(ui->MouseX(), ui->MouseY(), key)
                          : ui->OnKeyUp(ui->MouseX(), ui->MouseY(), key);
  return taken ? 1 : 0;
}

void IPlugVST2::Open() {
  // The host is identified only once, while GetHost still returns -1. Its version is asked only
  // when it gave a product name.
  if (GetHost() == -1) {
    // Hosts write at most kVstProductLimit bytes; the rest is spare.
    char product[kVstProductLimit * 4] = {};
    HostCall(kHostGetProductString, 0, 0, product);
    // The last byte is forced to a terminator, so a host that fills the whole buffer still leaves
    // a terminated string.
    product[sizeof product - 1] = '\0';
    int version = 0;
    if (product[0] != '\0') version = static_cast<int>(HostCall(kHostGetVendorVersion));
    SetHost(product, version);
  }
  // From here on, parameter, edit, resize and latency notifications reach the host. The reset that
  // follows runs after this.
  opened = true;
  OnParamReset(kReset);
}

void IPlugVST2::SetSampleRateFromHost(float rate) {
  // Rates of zero, below zero, NaN or infinity leave the current rate as it is.
  if (!std::isfinite(rate) || rate <= 0.0f) return;
  SetSampleRate(static_cast<double>(rate));
  ResetProcessing();
}

void IPlugVST2::SetBlockSizeFromHost(intptr_t frames) {
  if (frames <= 0) return;
  // Large host blocks are capped at kMaxPreparedBlock before the processor is prepared.
  SetBlockSize(static_cast<int>(std::min<intptr_t>(frames, kMaxPreparedBlock)));
  ResetProcessing();
}

intptr_t IPlugVST2::SetSpeakerArrangement(const VstSpeakerArrangement* inputs,
                                          const VstSpeakerArrangement* outputs) {
  if (inputs == nullptr || outputs == nullptr) return 0;
  int nIn = inputs->numChannels;
  int nOut = outputs->numChannels;
  // Only the channel counts are checked, against the largest configuration. A 1-in, 2-out request
  // on a 2-in, 2-out plug-in is accepted as SetChannelsConnected(1, 2).
  if (nIn < 0 || nIn > MaxNChannels(true) || nOut < 0 || nOut > MaxNChannels(false)) return 0;
  SetChannelsConnected(nIn, nOut);
  return 1;
}

// --- Parameters ---

bool IPlugVST2::GetParamText(int32_t opcode, int paramIdx, char* dest) const {
  const IParam* param = GetParam(paramIdx);
  if (param == nullptr || dest == nullptr) return false;
  // Names use the name limit, and labels and displays use the shorter text limit.
  if (opcode == kEffGetParamName)
    return CopyTextForHost(dest, kVstParamNameLimit, param->GetParamName());
  if (opcode == kEffGetParamLabel)
    return CopyTextForHost(dest, kVstParamTextLimit, param->GetUnitLabel());
  std::string display;
  // The display text is formatted from the parameter's current plain value.
  param->FormatParamDisplay(param->Value(), false, display);
  return CopyTextForHost(dest, kVstParamTextLimit, display);
}

bool IPlugVST2::SetParamFromText(int paramIdx, const char* text) {
  IParam* param = GetParam(paramIdx);
  if (param == nullptr) return false;
  // A null text only asks whether the parameter takes texts.
  if (text == nullptr) return true;
  double plain = 0.0;
  // The text is read as a plain value and normalized before it is applied, so it takes the same
  // path as a host set.
  if (!ReadParamValueText(*param, text, plain)) return false;
  SetParameterFromHost(paramIdx, param->NormalizeValue(plain));
  OnParamChange(paramIdx, kHost, -1);
  return true;
}

bool IPlugVST2::FillParameterProperties(int paramIdx, VstParameterProperties* props) const {
  const IParam* param = GetParam(paramIdx);
  if (param == nullptr || props == nullptr) return false;
  // The structure is zeroed first, so fields not set below read as 0. Both labels get the
  // parameter name, each cut to the size of its own field.
  std::memset(props, 0, sizeof *props);
  CopyTextForHost(props->label, sizeof props->label, param->GetParamName());
  CopyTextForHost(props->shortLabel, sizeof props->shortLabel, param->GetParamName());
  // A bool, or an enum ranging from 0 to 1, is reported as a switch.
  bool twoStates =
      param->Type() == IParam::kTypeBool ||
      (param->Type() == IParam::kTypeEnum && param->MinValue() == 0.0 && param->MaxValue() == 1.0);
  if (twoStates) props->flags |= kVstParamIsSwitch;

  // Groups become categories, numbered from 1 in the order they first appear.
  std::string_view group = param->GetParamGroupName();
  if (group.empty()) return true;
  int category = 0;
  int members = 0;
  std::vector<std::string_view> seen;
  // For groups A, none, B, A: a parameter in B gets category 2 with 1 member, and one in A gets
  // category 1 with 2 members. The scan covers every parameter on each call.
  for (int i = 0; i < NParams(); ++i) {
    std::string_view other = GetParam(i)->GetParamGroupName();
    if (other.empty()) continue;
    if (std::find(seen.begin(), seen.end(), other) == seen.end()) {
      seen.push_back(other);
      if (other == group) category = static_cast<int>(seen.size());
    }
    if (other == group) ++members;
  }
  props->flags |= kVstParamSupportsDisplayCategory;
  props->category = static_cast<int16_t>(std::min(category, static_cast<int>(INT16_MAX)));
  props->numParametersInCategory =
      static_cast<int16_t>(std::min(members, static_cast<int>(INT16_MAX)));
  CopyTextForHost(props->categoryLabel, sizeof props->categoryLabel, group);
  return true;
}

// --- Pins ---

bool IPlugVST2::FillPinProperties(bool isInput, int pin, VstPinProperties* props) const {
  if (props == nullptr) return false;
  // The pins follow the buses of the largest configuration of that direction.
  const std::vector<ChannelName> channels = NameChannels(*this, isInput);
  // An unknown pin answers 0, and the host's structure is left as it was.
  if (pin < 0 || pin >= static_cast<int>(channels.size())) return false;
  const ChannelName& channel = channels[static_cast<size_t>(pin)];

  std::memset(props, 0, sizeof *props);
  CopyTextForHost(props->label, sizeof props->label, channel.name);
  // Short labels number the pins from 1, as In1, In2 or Out1.
  std::string shortLabel = (isInput ? "In" : "Out") + std::to_string(pin + 1);
  CopyTextForHost(props->shortLabel, sizeof props->shortLabel, shortLabel);
  props->flags = kVstPinIsActive;
  // The stereo flag marks only the first channel of a two-channel bus.
  if (channel.busChannels == 2 && channel.channel == 0) props->flags |= kVstPinIsStereo;
  return true;
}

// --- Capabilities ---

intptr_t IPlugVST2::CanDo(const char* text) const {
  // Answers 1 for yes, -1 for no and 0 for unknown, including a null text.
  if (text == nullptr) return 0;
  std::string_view what = text;
  if (what == "receiveVstTimeInfo" || what == "bypass" || what == "plugAsChannelInsert" ||
      what == "plugAsSend")
    return 1;
  if (what == "receiveVstEvents" || what == "receiveVstMidiEvent")
    return GetConfig().plugDoesMidiIn ? 1 : -1;
  if (what == "sendVstEvents" || what == "sendVstMidiEvent")
    return GetConfig().plugDoesMidiOut ? 1 : -1;
  if (what == "offline" || what == "midiProgramNames") return -1;
  return 0;
}

// --- Chunks ---

intptr_t IPlugVST2::GetChunk(bool isBank, void** dataOut) {
  if (dataOut == nullptr) return 0;
  *dataOut = nullptr;
  // chunkForHost is a member, so the pointer handed out stays valid after the call, until the next
  // GetChunk. Each chunk starts with the 4-byte magic and then the version.
  chunkForHost.Clear();
  chunkForHost.PutBytes(kChunkMagic, 4);
  chunkForHost.Put(kChunkVersion);
  bool written;
  if (isBank) {
    // The current preset first takes the live values, so the bank carries them.
    ModifyCurrentPreset();
    written = SerializePresets(chunkForHost);
  } else {
    written = SerializeStateChunk(chunkForHost);
  }
  if (!written) return 0;
  *dataOut = chunkForHost.GetData();
  // The result is the size in bytes, or 0 when serializing failed.
  return chunkForHost.Size();
}

intptr_t IPlugVST2::SetChunk(bool isBank, const void* data, intptr_t size) {
  // Null data and sizes outside 1 to INT_MAX are refused. The host's bytes are copied into a local
  // block before any parsing.
  if (data == nullptr || size <= 0 || size > INT_MAX) return 0;
  ByteBlock chunk;
  chunk.PutBytes(data, static_cast<int>(size));

  bool hasMagic = size >= 4 && std::memcmp(data, kChunkMagic, 4) == 0;
  int32_t version = 0;
  int start = 0;
  if (hasMagic) start = chunk.Get(&version, 4); // 8, or -1 when the header is cut short

  // Only a bank chunk with the magic, a whole header and a version above 0xFFFF takes the preset
  // path. Any other chunk is read as state, from byte 0 when there is no magic.
  if (isBank && hasMagic && start >= 0 && version > 0xFFFF)
    return UnserializePresets(chunk, start) >= 0 ? 1 : 0;

  // A chunk whose header does not check out, or that does not end where the
  // host's data ends, is refused before anything changes.
  const std::optional<int> end = CheckStateChunk(chunk, start);
  // CheckStateChunk must return the end of the state, and that end must equal the copied size.
  if (!end || *end != chunk.Size()) return 0;
  const int read = UnserializeStateChunk(chunk, start);
  // The current preset follows the live state.
  ModifyCurrentPreset();
  if (read < 0) return 0;
  // A host may set a chunk from a thread other than the editor's.
  PushAllParamValuesToEditor();
  return 1;
}
