/*
 * Binds a plug-in to LV2's C entry points: each static *Proc turns the host's handle back into the
 * IPlugLV2 and calls a member. One class serves both the DSP instance (InstantiatePlugin, Run,
 * Save, Restore) and the UI instance (InstantiateUI, PortEvent, the InformHost calls). Parameters
 * with a control port travel as floats on that port. The rest, called settings, travel as
 * patch:Set objects in atom sequences between the two message ports, and a patch:Get asks the DSP
 * side to send all of them. MapUris must run before urids, forge or the port vectors are used.
 */
#include "framework/lv2/IPlugLV2.h"

#include "core/IParam.h"

#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Walks the null-terminated feature array and returns the data of the first feature whose URI
// matches. It returns null when the array is null or nothing matches.
const void* FindFeature(const LV2_Feature* const* features, const char* uri) {
  if (features == nullptr) return nullptr;
  for (const LV2_Feature* const* f = features; *f != nullptr; ++f)
    if ((*f)->URI != nullptr && std::strcmp((*f)->URI, uri) == 0) return (*f)->data;
  return nullptr;
}

// Every *Proc treats the host's handle as the IPlugLV2 pointer itself; CleanupProc and
// UICleanupProc delete through it.
IPlugLV2* FromHandle(void* handle) {
  return static_cast<IPlugLV2*>(handle);
}

// A message to the plug-in instance holds one small object.
constexpr size_t kMessageCapacity = 256;

} // namespace

IPlugLV2::IPlugLV2(const InstanceInfo& info, const PluginConfig& config)
    : IPlugAPIBase(config), IPlugProcessor(config), instanceInfo(info) {}

// Builds the layout on first use and sizes the port-indexed vectors to it at the same time, so
// ConnectPort, Run and PortEvent can index them by port number.
const Lv2PortLayout& IPlugLV2::PortLayout() {
  if (layout.ports.empty()) {
    layout = MakeLv2PortLayout(*this, *this);
    portData.assign(layout.NPorts(), nullptr);
    seenValue.assign(layout.NPorts(), 0.0f);
    audioIn.assign(layout.nAudioIn, nullptr);
    audioOut.assign(layout.nAudioOut, nullptr);
  }
  return layout;
}

IPlugLV2::~IPlugLV2() = default;

// Shared by both instantiation paths. Without a URID map, urids.setting is still sized but holds
// only zeros, and the forge is left uninitialised. Later code checks map before it touches either.
void IPlugLV2::MapUris(const char* uri, const LV2_Feature* const* features) {
  PortLayout();
  pluginUri = uri ? uri : "";
  // Feature data is const void*, but mapping calls need a non-const LV2_URID_Map.
  map = static_cast<LV2_URID_Map*>(const_cast<void*>(FindFeature(features, LV2_URID__map)));
  urids.setting.assign(layout.params.size(), 0);
  if (map == nullptr) return;
  auto id = [this](const char* text) { return map->map(map->handle, text); };
  urids.atomDouble = id(LV2_ATOM__Double);
  urids.atomFloat = id(LV2_ATOM__Float);
  urids.atomInt = id(LV2_ATOM__Int);
  urids.atomChunk = id(LV2_ATOM__Chunk);
  urids.atomObject = id(LV2_ATOM__Object);
  urids.atomBlank = id(LV2_ATOM__Blank);
  urids.atomEventTransfer = id(LV2_ATOM__eventTransfer);
  urids.patchSet = id(LV2_PATCH__Set);
  urids.patchGet = id(LV2_PATCH__Get);
  urids.patchProperty = id(LV2_PATCH__property);
  urids.patchValue = id(LV2_PATCH__value);
  urids.stateKey = id(StateKeyUri(pluginUri).c_str());
  urids.maxBlockLength = id(LV2_BUF_SIZE__maxBlockLength);
  urids.nominalBlockLength = id(LV2_BUF_SIZE__nominalBlockLength);
  // Only parameters without a control port (portOfParam below zero) get a setting URID. A zero
  // entry therefore means the parameter travels on a port, or there is no map.
  for (size_t i = 0; i < layout.params.size(); ++i)
    if (layout.portOfParam[i] < 0)
      urids.setting[i] = id(SettingUri(pluginUri, layout.params[i].symbol).c_str());
  lv2_atom_forge_init(&forge, map);
}

// Takes the host's block size from instance-context options that are 4-byte atom:Int values.
// maxBlockLength wins over nominalBlockLength: with max 0 and nominal 512 the block is 512. Any
// value is capped at kMaxPreparedBlock. Nothing happens without a map, since the option keys are
// compared against mapped URIDs.
void IPlugLV2::TakeBlockSizeOption(const LV2_Feature* const* features) {
  const auto* options =
      static_cast<const LV2_Options_Option*>(FindFeature(features, LV2_OPTIONS__options));
  if (options == nullptr || map == nullptr) return;
  int maxBlock = 0;
  int nominal = 0;
  // The options array ends at an entry whose key is 0.
  for (const LV2_Options_Option* o = options; o->key != 0; ++o) {
    if (o->context != LV2_OPTIONS_INSTANCE || o->value == nullptr || o->type != urids.atomInt ||
        o->size != sizeof(int32_t))
      continue;
    const int32_t value = *static_cast<const int32_t*>(o->value);
    if (o->key == urids.maxBlockLength) maxBlock = value;
    if (o->key == urids.nominalBlockLength) nominal = value;
  }
  const int frames = maxBlock > 0 ? maxBlock : nominal;
  if (frames > 0) SetBlockSize(std::min(frames, kMaxPreparedBlock));
}

// --- The plug-in instance ---

bool IPlugLV2::InstantiatePlugin(const char* uri, double sampleRate,
                                 const LV2_Feature* const* features) {
  // Refuses NaN, infinity or a rate outside [kMinSampleRate, kMaxSampleRate] before any state is
  // touched.
  if (!std::isfinite(sampleRate) || sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate)
    return false;
  MapUris(uri, features);
  SetHost("", 0);
  SetSampleRate(sampleRate);
  // The default is set first, so a host that gives no usable block size option still leaves a
  // valid block size.
  SetBlockSize(kDefaultBlockSize);
  TakeBlockSizeOption(features);
  ResetProcessing();
  OnParamReset(kReset);
  // After the reset, seenValue holds each parameter's reset value, so the first Run applies only
  // port values that differ from it.
  TakePortValuesAsSeen();
  return true;
}

void IPlugLV2::TakePortValuesAsSeen() {
  for (uint32_t p = layout.firstParam; p < layout.firstParam + layout.nParamPorts; ++p)
    seenValue[p] = static_cast<float>(GetParam(layout.ParamOfPort(p))->Value());
}

void IPlugLV2::ConnectPortProc(LV2_Handle instance, uint32_t port, void* data) {
  FromHandle(instance)->ConnectPort(port, data);
}

// Ports outside the layout are ignored. Audio inputs are ports 0 to nAudioIn-1 and outputs a
// contiguous range from firstAudioOut. Every other port is only kept in portData and read there by
// its layout index.
void IPlugLV2::ConnectPort(uint32_t port, void* data) {
  if (port >= portData.size()) return;
  portData[port] = data;
  if (port < layout.nAudioIn)
    audioIn[port] = static_cast<float*>(data);
  else if (port >= layout.firstAudioOut && port < layout.firstAudioOut + layout.nAudioOut)
    audioOut[port - layout.firstAudioOut] = static_cast<float*>(data);
}

void IPlugLV2::ActivateProc(LV2_Handle instance) {
  // Activation starts processing afresh; deactivation has nothing to undo.
  FromHandle(instance)->ResetProcessing();
}

void IPlugLV2::DeactivateProc(LV2_Handle) {}

void IPlugLV2::CleanupProc(LV2_Handle instance) {
  delete FromHandle(instance);
}

void IPlugLV2::RunProc(LV2_Handle instance, uint32_t nFrames) {
  FromHandle(instance)->Run(nFrames);
}

// Each block runs in this order: bypass from the enabled port, host control values, editor
// messages, audio, latency, then the outgoing setting messages. Every change made before
// processing therefore applies to this block's audio.
void IPlugLV2::Run(uint32_t nFrames) {
  // With no enabled port connected, bypass stays as it was. A value of 0 or below bypasses, and so
  // does NaN, since the test is negated.
  if (const auto* enabled = static_cast<const float*>(portData[layout.enabledPort]))
    SetBypassed(!(*enabled > 0.0f));
  ReadControlPorts();
  ReadMessages();
  ProcessBuffers(audioIn.data(), static_cast<int>(audioIn.size()), audioOut.data(),
                 static_cast<int>(audioOut.size()), nFrames);
  if (auto* latency = static_cast<float*>(portData[layout.latencyPort]))
    *latency = static_cast<float>(GetLatency());
  WriteMessages();
}

void IPlugLV2::ReadControlPorts() {
  for (uint32_t p = layout.firstParam; p < layout.firstParam + layout.nParamPorts; ++p) {
    const auto* port = static_cast<const float*>(portData[p]);
    if (port == nullptr) continue;
    const float value = *port;
    // Only a value the host changed reaches the parameter, so that what the
    // plug-in set itself (state, corrections) stays until the host moves it.
    if (value == seenValue[p] || !std::isfinite(value)) continue;
    seenValue[p] = value;
    const int idx = layout.ParamOfPort(p);
    IParam* param = GetParam(idx);
    // The host's plain value is normalised and clamped, so an out-of-range value lands at the
    // parameter's nearest end.
    SetParameterFromHost(idx, std::clamp(param->NormalizeValue(value), 0.0, 1.0));
    OnParamChange(idx, kHost, 0);
  }
}

// Linear search over the mapped setting URIDs. Property 0 is refused up front because unmapped
// entries are 0. The returned index is used directly as a parameter index.
int IPlugLV2::SettingOfProperty(LV2_URID property) const {
  if (property == 0) return -1;
  for (size_t i = 0; i < urids.setting.size(); ++i)
    if (urids.setting[i] == property) return static_cast<int>(i);
  return -1;
}

// Accepts a patch:Get, which sets isGet and leaves the other outputs untouched. It also accepts a
// patch:Set whose property is a known setting URID and whose value is a finite Double, Float or
// Int. Anything else returns false. Both Object and Blank atom types count as objects.
bool IPlugLV2::ReadSettingMessage(const LV2_Atom* atom, int& paramIdx, double& value,
                                  bool& isGet) const {
  if (atom == nullptr || (atom->type != urids.atomObject && atom->type != urids.atomBlank) ||
      atom->size < sizeof(LV2_Atom_Object_Body))
    return false;
  const auto* object = reinterpret_cast<const LV2_Atom_Object*>(atom);
  if (object->body.otype == urids.patchGet) {
    isGet = true;
    return true;
  }
  if (object->body.otype != urids.patchSet) return false;
  const LV2_Atom* property = nullptr;
  const LV2_Atom* number = nullptr;
  lv2_atom_object_get(object, urids.patchProperty, &property, urids.patchValue, &number, 0);
  // forge.URID is only valid after lv2_atom_forge_init, which MapUris runs only with a map; every
  // caller checks map first.
  if (property == nullptr || property->type != forge.URID || number == nullptr) return false;
  paramIdx = SettingOfProperty(reinterpret_cast<const LV2_Atom_URID*>(property)->body);
  if (paramIdx < 0) return false;
  if (number->type == urids.atomDouble && number->size >= sizeof(double))
    value = reinterpret_cast<const LV2_Atom_Double*>(number)->body;
  else if (number->type == urids.atomFloat && number->size >= sizeof(float))
    value = reinterpret_cast<const LV2_Atom_Float*>(number)->body;
  else if (number->type == urids.atomInt && number->size >= sizeof(int32_t))
    value = reinterpret_cast<const LV2_Atom_Int*>(number)->body;
  else
    return false;
  isGet = false;
  return std::isfinite(value);
}

// A Get only raises sendSettings for WriteMessages to answer later in the block; a Set is applied
// at once, with the editor as its source.
void IPlugLV2::ReadMessages() {
  const auto* sequence = static_cast<const LV2_Atom_Sequence*>(portData[layout.messagesInPort]);
  if (sequence == nullptr || map == nullptr) return;
  LV2_ATOM_SEQUENCE_FOREACH(sequence, event) {
    int idx = -1;
    double value = 0.0;
    bool isGet = false;
    if (!ReadSettingMessage(&event->body, idx, value, isGet)) continue;
    if (isGet) {
      sendSettings = true;
      continue;
    }
    // An edit of the editor: the setting changes as the editor made it.
    IParam* param = GetParam(idx);
    SetParameterFromHost(idx, std::clamp(param->NormalizeValue(value), 0.0, 1.0));
    OnParamChange(idx, kUI, 0);
  }
}

// Writes a patch:Set carrying the setting's URID and its current plain value as a Double. It
// returns false when the forge has no room for the object head or the value.
bool IPlugLV2::ForgeSetting(LV2_Atom_Forge& f, int paramIdx) {
  LV2_Atom_Forge_Frame frame;
  if (!lv2_atom_forge_object(&f, &frame, 0, urids.patchSet)) return false;
  lv2_atom_forge_key(&f, urids.patchProperty);
  lv2_atom_forge_urid(&f, urids.setting[static_cast<size_t>(paramIdx)]);
  lv2_atom_forge_key(&f, urids.patchValue);
  const bool written = lv2_atom_forge_double(&f, GetParam(paramIdx)->Value()) != 0;
  lv2_atom_forge_pop(&f, &frame);
  return written;
}

bool IPlugLV2::ForgeGet(LV2_Atom_Forge& f) {
  LV2_Atom_Forge_Frame frame;
  if (!lv2_atom_forge_object(&f, &frame, 0, urids.patchGet)) return false;
  lv2_atom_forge_pop(&f, &frame);
  return true;
}

void IPlugLV2::WriteMessages() {
  auto* sequence = static_cast<LV2_Atom_Sequence*>(portData[layout.messagesOutPort]);
  if (sequence == nullptr) return;
  // The host passes the buffer's capacity in atom.size; the forge then rewrites it as the sequence
  // grows.
  const uint32_t capacity = sequence->atom.size;
  if (map == nullptr || capacity < sizeof(LV2_Atom_Sequence_Body)) {
    // Nothing can be said: an empty sequence, if there is room for its header.
    if (capacity >= sizeof(LV2_Atom_Sequence_Body)) {
      sequence->atom.size = sizeof(LV2_Atom_Sequence_Body);
      sequence->body.unit = 0;
      sequence->body.pad = 0;
    }
    return;
  }
  // The buffer spans the atom header plus the capacity the host announced.
  lv2_atom_forge_set_buffer(&forge, reinterpret_cast<uint8_t*>(sequence),
                            sizeof(LV2_Atom) + capacity);
  LV2_Atom_Forge_Frame frame;
  lv2_atom_forge_sequence_head(&forge, &frame, 0);
  // A request starts over with the first setting; what does not fit goes
  // with later blocks, from where this one stopped.
  if (sendSettings.exchange(false)) nextSetting = 0;
  for (; nextSetting < urids.setting.size(); ++nextSetting)
    if (urids.setting[nextSetting] != 0 && !AppendSettingEvent(static_cast<int>(nextSetting)))
      break;
  lv2_atom_forge_pop(&forge, &frame);
}

bool IPlugLV2::AppendSettingEvent(int paramIdx) {
  // The event is made apart first: the host's sequence takes it only whole
  // (frame time, atom header, body and padding), so that its size never
  // covers part of an event.
  alignas(8) uint8_t event[kMessageCapacity];
  LV2_Atom_Forge scratch;
  lv2_atom_forge_init(&scratch, map);
  lv2_atom_forge_set_buffer(&scratch, event, sizeof event);
  if (!ForgeSetting(scratch, paramIdx)) return false;
  const auto* atom = reinterpret_cast<const LV2_Atom*>(event);
  const uint32_t atomBytes = static_cast<uint32_t>(sizeof(LV2_Atom)) + atom->size;
  // Each event needs 8 bytes of frame time plus the atom padded to 8: an atom of 44 bytes pads to
  // 48, so it needs 56 bytes.
  const uint32_t needed = static_cast<uint32_t>(sizeof(int64_t)) + lv2_atom_pad_size(atomBytes);
  // Checking first means the frame time is never written for an event that would not fit.
  if (forge.offset + needed > forge.size) return false;
  return lv2_atom_forge_frame_time(&forge, 0) && lv2_atom_forge_write(&forge, atom, atomBytes);
}

// --- State ---

const void* IPlugLV2::ExtensionDataProc(const char* uri) {
  // The state interface is the only extension the DSP side offers.
  static const LV2_State_Interface state{&IPlugLV2::SaveProc, &IPlugLV2::RestoreProc};
  if (uri != nullptr && std::strcmp(uri, LV2_STATE__interface) == 0) return &state;
  return nullptr;
}

LV2_State_Status IPlugLV2::SaveProc(LV2_Handle instance, LV2_State_Store_Function store,
                                    LV2_State_Handle handle, uint32_t, const LV2_Feature* const*) {
  return FromHandle(instance)->Save(store, handle);
}

LV2_State_Status IPlugLV2::RestoreProc(LV2_Handle instance, LV2_State_Retrieve_Function retrieve,
                                       LV2_State_Handle handle, uint32_t,
                                       const LV2_Feature* const*) {
  return FromHandle(instance)->Restore(retrieve, handle);
}

// Stores the whole state as one chunk under stateKey, flagged as plain data and portable between
// machines.
LV2_State_Status IPlugLV2::Save(LV2_State_Store_Function store, LV2_State_Handle handle) {
  if (store == nullptr) return LV2_STATE_ERR_UNKNOWN;
  if (map == nullptr) return LV2_STATE_ERR_NO_FEATURE;
  ByteBlock chunk(4096);
  if (!SerializeStateChunk(chunk)) return LV2_STATE_ERR_UNKNOWN;
  return store(handle, urids.stateKey, chunk.GetData(), static_cast<size_t>(chunk.Size()),
               urids.atomChunk, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status IPlugLV2::Restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle) {
  if (retrieve == nullptr) return LV2_STATE_ERR_UNKNOWN;
  if (map == nullptr) return LV2_STATE_ERR_NO_FEATURE;
  size_t size = 0;
  uint32_t type = 0;
  uint32_t flags = 0;
  const void* data = retrieve(handle, urids.stateKey, &size, &type, &flags);
  if (data == nullptr) return LV2_STATE_ERR_NO_PROPERTY;
  if (type != urids.atomChunk) return LV2_STATE_ERR_BAD_TYPE;
  // An empty value is refused, and so is one too large to pass to PutBytes as an int.
  if (size == 0 || size > static_cast<size_t>(INT32_MAX)) return LV2_STATE_ERR_UNKNOWN;
  ByteBlock chunk;
  chunk.PutBytes(data, static_cast<int>(size));
  // A damaged or foreign state is refused before anything changes: the chunk
  // must check out and fill the whole value.
  const std::optional<int> end = CheckStateChunk(chunk, 0);
  if (!end || *end != chunk.Size()) return LV2_STATE_ERR_UNKNOWN;
  if (UnserializeStateChunk(chunk, 0) < 0) return LV2_STATE_ERR_UNKNOWN;
  // The ports' values as last seen stay: a host that restores its ports with
  // the state changes nothing more, one that leaves them keeps the state's.
  sendSettings = true;
  PushAllParamValuesToEditor();
  return LV2_STATE_SUCCESS;
}

// --- The UI instance ---

bool IPlugLV2::InstantiateUI(const char* uri, LV2UI_Write_Function writeFunction,
                             LV2UI_Controller hostController, LV2UI_Widget* widget,
                             const LV2_Feature* const* features) {
  // isUI gates every InformHost call and EditorResizeFromUI, so only the UI-side object ever
  // writes to the host.
  isUI = true;
  MapUris(uri, features);
  write = writeFunction;
  controller = hostController;
  hostResize = static_cast<const LV2UI_Resize*>(FindFeature(features, LV2_UI__resize));
  hostTouch = static_cast<const LV2UI_Touch*>(FindFeature(features, LV2_UI__touch));
  // The parent widget must be nonzero and fit in 32 bits before any editor is opened.
  const auto parent = reinterpret_cast<uintptr_t>(FindFeature(features, LV2_UI__parent));
  if (widget == nullptr || parent == 0 || parent > UINT32_MAX || !CanOpenEditor()) return false;
  SetHost("", 0);
  if (!embeddedEditor.Open(parent)) return false;
  *widget = reinterpret_cast<LV2UI_Widget>(embeddedEditor.WindowId());
  int width = 0;
  int height = 0;
  // The host learns the editor's pixel size right after it opens, when it offers ui:resize.
  if (hostResize != nullptr && embeddedEditor.PixelSize(width, height))
    hostResize->ui_resize(hostResize->handle, width, height);
  // The plug-in instance answers with the editor settings it holds.
  SendMessageToPlugin(true, -1);
  return true;
}

void IPlugLV2::UICleanupProc(LV2UI_Handle handle) {
  IPlugLV2* plug = FromHandle(handle);
  // The editor is closed before the object that owns it is deleted.
  plug->embeddedEditor.Close();
  delete plug;
}

void IPlugLV2::UIPortEventProc(LV2UI_Handle handle, uint32_t port, uint32_t bufferSize,
                               uint32_t format, const void* buffer) {
  FromHandle(handle)->PortEvent(port, bufferSize, format, buffer);
}

// Takes two kinds of event. One is a float control-port value (format 0, 4 bytes). The other is an
// atom event transfer on the messages-out port, carrying the DSP side's setting messages.
void IPlugLV2::PortEvent(uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer) {
  if (buffer == nullptr || port >= layout.NPorts()) return;
  const int idx = layout.ParamOfPort(port);
  if (idx >= 0) {
    if (format != 0 || bufferSize != sizeof(float)) return;
    const float value = *static_cast<const float*>(buffer);
    IParam* param = GetParam(idx);
    // The host echoes the editor's own edits: a value the parameter has changes nothing.
    if (!std::isfinite(value) || static_cast<float>(param->Value()) == value) return;
    SetParameterFromHost(idx, std::clamp(param->NormalizeValue(value), 0.0, 1.0));
    OnParamChange(idx, kHost, -1);
    return;
  }
  if (port != layout.messagesOutPort || map == nullptr || format != urids.atomEventTransfer ||
      bufferSize < sizeof(LV2_Atom))
    return;
  const auto* atom = static_cast<const LV2_Atom*>(buffer);
  // The atom's claimed size must fit within the buffer the host delivered.
  if (sizeof(LV2_Atom) + atom->size > bufferSize) return;
  int settingIdx = -1;
  double value = 0.0;
  bool isGet = false;
  // A Get means nothing to the UI side and is ignored.
  if (!ReadSettingMessage(atom, settingIdx, value, isGet) || isGet) return;
  IParam* param = GetParam(settingIdx);
  // An unchanged value is skipped, so the echo of the editor's own edit is not applied again.
  if (param->Value() == value) return;
  // The settings of the plug-in instance's state.
  SetParameterFromHost(settingIdx, std::clamp(param->NormalizeValue(value), 0.0, 1.0));
  OnParamChange(settingIdx, kPresetRecall, -1);
}

// Sends a patch:Get when get is true, otherwise a patch:Set for paramIdx, to the messages-in port.
// Nothing is sent when there is no write function or map, or when the message does not fit in
// kMessageCapacity bytes.
void IPlugLV2::SendMessageToPlugin(bool get, int paramIdx) {
  if (write == nullptr || map == nullptr) return;
  alignas(8) uint8_t buffer[kMessageCapacity];
  LV2_Atom_Forge f;
  lv2_atom_forge_init(&f, map);
  lv2_atom_forge_set_buffer(&f, buffer, sizeof buffer);
  if (!(get ? ForgeGet(f) : ForgeSetting(f, paramIdx))) return;
  const auto* atom = reinterpret_cast<const LV2_Atom*>(buffer);
  write(controller, layout.messagesInPort, static_cast<uint32_t>(sizeof(LV2_Atom) + atom->size),
        urids.atomEventTransfer, buffer);
}

void IPlugLV2::InformHostOfParamChange(int paramIdx, double normalizedValue, bool) {
  // The port write alone: only an editor gesture is bracketed by ui:touch.
  if (!isUI || write == nullptr || paramIdx < 0 || paramIdx >= NParams()) return;
  // A parameter without a control port goes to the DSP side as a setting message; one with a port
  // gets its plain value written there as a float.
  const int port = layout.portOfParam[static_cast<size_t>(paramIdx)];
  if (port < 0) {
    SendMessageToPlugin(false, paramIdx);
    return;
  }
  const float plain = static_cast<float>(GetParam(paramIdx)->DenormalizeValue(normalizedValue));
  write(controller, static_cast<uint32_t>(port), sizeof(float), 0, &plain);
}

void IPlugLV2::InformHostOfBeginEdit(int paramIdx) {
  // Only port-borne parameters are touched, since settings have no port to name.
  if (!isUI || hostTouch == nullptr || paramIdx < 0 || paramIdx >= NParams()) return;
  const int port = layout.portOfParam[static_cast<size_t>(paramIdx)];
  if (port >= 0) hostTouch->touch(hostTouch->handle, static_cast<uint32_t>(port), true);
}

void IPlugLV2::InformHostOfEndEdit(int paramIdx) {
  if (!isUI || hostTouch == nullptr || paramIdx < 0 || paramIdx >= NParams()) return;
  const int port = layout.portOfParam[static_cast<size_t>(paramIdx)];
  if (port >= 0) hostTouch->touch(hostTouch->handle, static_cast<uint32_t>(port), false);
}

void IPlugLV2::EditorResizeFromUI(int pixelWidth, int pixelHeight) {
  // Only the UI side reports a size, and only when the host offers ui:resize.
  if (isUI && hostResize != nullptr)
    hostResize->ui_resize(hostResize->handle, pixelWidth, pixelHeight);
}

// Drives the editor from the host's idle call; returning 0 keeps the UI open.
int IPlugLV2::UIIdleProc(LV2UI_Handle handle) {
  FromHandle(handle)->embeddedEditor.Idle();
  return 0;
}

int IPlugLV2::UIShowProc(LV2UI_Handle handle) {
  FromHandle(handle)->embeddedEditor.Show(true);
  return 0;
}

int IPlugLV2::UIHideProc(LV2UI_Handle handle) {
  FromHandle(handle)->embeddedEditor.Show(false);
  return 0;
}

// The UI side offers the idle and show interfaces and nothing else.
const void* IPlugLV2::UIExtensionDataProc(const char* uri) {
  static const LV2UI_Idle_Interface idle{&IPlugLV2::UIIdleProc};
  static const LV2UI_Show_Interface show{&IPlugLV2::UIShowProc, &IPlugLV2::UIHideProc};
  if (uri == nullptr) return nullptr;
  if (std::strcmp(uri, LV2_UI__idleInterface) == 0) return &idle;
  if (std::strcmp(uri, LV2_UI__showInterface) == 0) return &show;
  return nullptr;
}
