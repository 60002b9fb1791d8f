/*
 * Drives one VST 2.4 effect through its C record. The constructor finds the entry, hands it
 * HostCallback and opens the effect, and the destructor stops and closes it. Every request to the
 * effect goes through Dispatch to the effect's dispatcher. The effect's calls back arrive at
 * HostCallback, which finds the host through the record's user field and lets Answer reply.
 * Prepare must come before Process: it stops any running state, sets rate, block size and
 * arrangement, sizes the pointer and scratch buffers that Process reuses, and switches the effect
 * on. Automation reports are kept in told until TakeToldChanges takes them.
 */
#include "tools/host/Vst2Host.h"

#include "framework/vst2/Vst2HeadlessEditor.h"
#include "framework/vst2/VstEffectOpcodes.h"
#include "framework/vst2/VstHostOpcodes.h"
#include "framework/vst2/VstParameterProperties.h"
#include "framework/vst2/VstSpeakerArrangement.h"
#include "tools/host/HostError.h"
#include "tools/host/Vst2HostedEditor.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// The host that is calling an entry: the plug-in may call back before the
// host has its record.
thread_local Vst2Host* hostInEntry = nullptr;

// Text buffers handed to the plug-in are far larger than the interface's
// limits, so an overlong answer cannot overwrite the host's memory.
constexpr size_t kTextBuffer = 512;

// Every failure here becomes a HostError whose message starts with the format name.
void Require(bool ok, const std::string& what) {
  if (!ok) throw HostError("VST 2.4 plug-in: " + what);
}

// True only when strtod consumes the whole text. "0.5" and "-3e2" pass, while "", "12 dB" and
// "Saw" fail because end stops short of the terminator.
bool ParsesAsNumber(const std::string& text) {
  if (text.empty()) return false;
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  return end != nullptr && *end == '\0';
}

// One channel and two channels each get their own type value, every other count shares a third
// one, and numChannels always carries the count.
VstSpeakerArrangement ArrangementOf(int channels) {
  VstSpeakerArrangement arrangement{};
  arrangement.type = channels == 1 ? 0 : channels == 2 ? 1 : -2;
  arrangement.numChannels = channels;
  return arrangement;
}

} // namespace

Vst2Host::Vst2Host(std::unique_ptr<SharedLibrary> module) : library(std::move(module)) {
  using Entry = AEffect* (*)(AudioMasterCallback);
  // VSTPluginMain is tried first and main is the fallback; the constructor throws when neither is
  // exported.
  auto entry = reinterpret_cast<Entry>(library->Symbol("VSTPluginMain"));
  if (entry == nullptr) entry = reinterpret_cast<Entry>(library->Symbol("main"));
  Require(entry != nullptr, library->Path() + " exports neither VSTPluginMain nor main");

  // The effect record does not exist yet, so a callback made during the entry call finds this host
  // through the thread-local pointer, which is cleared right after.
  hostInEntry = this;
  effect = entry(&Vst2Host::HostCallback);
  hostInEntry = nullptr;
  Require(effect != nullptr, "the entry returned no effect");
  Require(effect->magic == kVstEffectMagic, "the effect record lacks the magic \"VstP\"");
  // From here on HostCallback finds the host through the record itself, so later callbacks need
  // not come on this thread.
  effect->user = this;
  Dispatch(kEffOpen);
  // Set only after effOpen, so the destructor sends effClose only to an effect that was opened.
  opened = true;
}

Vst2Host::~Vst2Host() {
  // Stop switches a prepared effect off before it is closed, and does nothing otherwise.
  Stop();
  if (opened) Dispatch(kEffClose);
}

intptr_t Vst2Host::HostCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                void* ptr, float opt) {
  // The record's user field wins; the thread-local pointer only covers the time before the
  // constructor sets it.
  Vst2Host* host = effect != nullptr && effect->user != nullptr
                       ? static_cast<Vst2Host*>(effect->user)
                       : hostInEntry;
  // The version query is answered before the host check, so it gets its value even when no host is
  // known.
  if (opcode == kHostVersion) return 2400;
  // Without a host, every other opcode gets 0.
  if (host == nullptr) return 0;
  return host->Answer(opcode, index, value, ptr, opt);
}

intptr_t Vst2Host::Answer(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  // The listener is read once, so each case uses the same pointer even if SetListener runs
  // meanwhile.
  HostListener* l = listener;
  switch (opcode) {
  case kHostAutomate:
    // Each report is counted and kept for TakeToldChanges before the listener, if any, hears it.
    ++automations;
    told.push_back({index, opt});
    if (l) l->OnPerformEdit(index, opt);
    return 0;
  case kHostBeginEdit:
    if (l) l->OnBeginEdit(index);
    return 1;
  case kHostEndEdit:
    if (l) l->OnEndEdit(index);
    return 1;
  case kHostSizeWindow:
    // Answers 1 only when a listener exists and grants the request; index and value are passed on
    // as its two arguments.
    return l && l->OnResizeRequest(index, static_cast<int>(value)) ? 1 : 0;
  case kHostGetSampleRate:
    // The rate is truncated to a whole number, e.g. 44100.0 gives 44100. Both values are the
    // member defaults until Prepare sets them.
    return static_cast<intptr_t>(sampleRate);
  case kHostGetBlockSize:
    return maxBlock;
  case kHostGetVendorString:
  case kHostGetProductString:
    // Vendor and product get the same name.
    if (ptr == nullptr) return 0;
    std::strcpy(static_cast<char*>(ptr), "vanto-host");
    return 1;
  case kHostGetVendorVersion:
    return 1;
  default:
    return 0;
  }
}

intptr_t Vst2Host::Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

// The buffer starts zeroed and its last byte is forced to a terminator. An effect that writes
// nothing yields an empty string, and one that writes no terminator still yields a bounded one.
std::string Vst2Host::Text(int32_t opcode, int32_t index) {
  char text[kTextBuffer] = {};
  Dispatch(opcode, index, 0, text);
  text[kTextBuffer - 1] = '\0';
  return text;
}

PluginDescription Vst2Host::Describe() {
  PluginDescription description;
  description.format = "VST 2.4";
  description.name = Text(kEffGetEffectName, 0);
  // Falls back to the product string when the effect gives no name.
  if (description.name.empty()) description.name = Text(kEffGetProductString, 0);
  description.vendor = Text(kEffGetVendorString, 0);
  int version = effect->version;
  // Reads the version as decimal digits: 1234 gives "1.2.3", with the units digit dropped, and
  // 12345 gives "12.3.4".
  description.version = std::to_string(version / 1000) + "." + std::to_string(version / 100 % 10) +
                        "." + std::to_string(version / 10 % 10);
  return description;
}

void Vst2Host::CheckIndex(int index) const {
  // Valid indexes run from 0 to numParams - 1.
  if (index < 0 || index >= effect->numParams)
    throw HostError("no parameter " + std::to_string(index) + " (the plug-in has " +
                    std::to_string(effect->numParams) + ")");
}

std::vector<HostedParameter> Vst2Host::Parameters() {
  std::vector<HostedParameter> list;
  for (int i = 0; i < effect->numParams; ++i) {
    // The name field is eight bytes; the properties' label carries the full name.
    VstParameterProperties properties{};
    // A result of 1 means the effect filled the properties. Otherwise the short name from
    // effGetParamName is used.
    std::string name =
        Dispatch(kEffGetParameterProperties, i, 0, &properties) == 1
            ? std::string(properties.label, strnlen(properties.label, sizeof properties.label))
            : Text(kEffGetParamName, i);
    list.push_back({i, name, Text(kEffGetParamLabel, i)});
  }
  return list;
}

void Vst2Host::SetParameter(int index, const ParameterValue& value) {
  CheckIndex(index);
  if (value.kind == ParameterValue::Kind::Normalized) {
    // NaN also fails this test and throws.
    Require(value.number >= 0.0 && value.number <= 1.0, "normalised values lie in 0 to 1");
    effect->setParameter(effect, index, static_cast<float>(value.number));
    return;
  }
  // Plain numbers and display texts alike go through the effect's own parsing.
  const std::string& text = value.text;
  // Read before parsing so that a rejected text can restore the old value.
  const float before = effect->getParameter(effect, index);
  // The dispatcher takes a non-const pointer, hence the cast; only a result of 1 counts as
  // accepted.
  Require(Dispatch(kEffString2Parameter, index, 0, const_cast<char*>(text.c_str())) == 1,
          "parameter " + std::to_string(index) + " does not take the text \"" + text + "\"");
  // The display field holds seven characters: a choice must show the start of
  // the text it was given, a number must show a number.
  std::string shown = Text(kEffGetParamDisplay, index);
  bool numeric = ParsesAsNumber(text);
  // For "Sawtooth" the display "Sawtoot" matches the text's first seven characters and is
  // accepted. An empty display never accepts a choice. For the text "0.5", any display that parses
  // as a number, such as "0.500", is enough.
  bool accepted =
      numeric ? ParsesAsNumber(shown) : shown == text.substr(0, shown.size()) && !shown.empty();
  if (!accepted) {
    // The effect took a text it does not know as some value; put the old one back.
    effect->setParameter(effect, index, before);
    throw HostError("parameter " + std::to_string(index) + " has no choice \"" + text +
                    "\" (it showed \"" + shown + "\")");
  }
}

std::string Vst2Host::ParameterDisplay(int index) {
  CheckIndex(index);
  std::string shown = Text(kEffGetParamDisplay, index);
  std::string unit = Text(kEffGetParamLabel, index);
  // E.g. "0.50" with the unit "dB" gives "0.50 dB"; without a unit, only the display is returned.
  return unit.empty() ? shown : shown + " " + unit;
}

void Vst2Host::Prepare(const ChannelLayout& newLayout, double rate, int maxBlockSize) {
  // Stops first, so the settings below reach an effect that is switched off.
  Stop();
  // The layout may use fewer channels than the effect offers, never more.
  Require(newLayout.TotalInputs() <= effect->numInputs && newLayout.outputs <= effect->numOutputs,
          "has " + std::to_string(effect->numInputs) + " inputs and " +
              std::to_string(effect->numOutputs) + " outputs");
  Require(maxBlockSize > 0 && rate > 0.0, "invalid block size or sample rate");
  sampleRate = rate;
  maxBlock = maxBlockSize;
  layout = newLayout;
  // The sample rate travels in the float argument.
  Dispatch(kEffSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
  Dispatch(kEffSetBlockSize, 0, maxBlockSize);
  VstSpeakerArrangement in = ArrangementOf(newLayout.TotalInputs());
  VstSpeakerArrangement out = ArrangementOf(newLayout.outputs);
  // The input arrangement's address goes in value and the output arrangement in ptr; only a result
  // of 1 counts as accepted.
  Require(Dispatch(kEffSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&in), &out) == 1,
          "refused the speaker arrangement of " + std::to_string(in.numChannels) + " inputs and " +
              std::to_string(out.numChannels) + " outputs");

  // Sized by the effect's channel counts, not the layout's, because Process always passes the full
  // count. One shared zero block serves every unconnected input.
  silence.assign(static_cast<size_t>(maxBlockSize), 0.0f);
  discarded.assign(static_cast<size_t>(effect->numOutputs),
                   std::vector<float>(static_cast<size_t>(maxBlockSize)));
  inputPointers.assign(static_cast<size_t>(effect->numInputs), silence.data());
  outputPointers.assign(static_cast<size_t>(effect->numOutputs), nullptr);
  // Switched on only after all settings, then processing is started; Stop undoes both in reverse
  // order.
  Dispatch(kEffMainsChanged, 0, 1);
  Dispatch(kEffStartProcess);
  running = true;
}

void Vst2Host::Process(const float* const* inputs, float* const* outputs, int frames) {
  Require(running, "process before prepare");
  // A block of zero frames is allowed.
  Require(frames >= 0 && frames <= maxBlock, "block longer than prepared");
  Require(effect->processReplacing != nullptr, "no replacing process call");
  // The effect always receives its full channel count: channels the layout
  // does not connect read silence and write into scratch.
  for (int c = 0; c < effect->numInputs; ++c)
    inputPointers[static_cast<size_t>(c)] =
        c < layout.TotalInputs() ? const_cast<float*>(inputs[c]) : silence.data();
  for (int c = 0; c < effect->numOutputs; ++c)
    outputPointers[static_cast<size_t>(c)] =
        c < layout.outputs ? outputs[c] : discarded[static_cast<size_t>(c)].data();
  effect->processReplacing(effect, inputPointers.data(), outputPointers.data(), frames);
}

void Vst2Host::Stop() {
  // Does nothing unless Prepare completed, so the destructor and a repeated Prepare can call it at
  // any time.
  if (!running) return;
  Dispatch(kEffStopProcess);
  Dispatch(kEffMainsChanged, 0, 0);
  running = false;
}

std::vector<uint8_t> Vst2Host::SaveState() {
  void* data = nullptr;
  // Index 1 asks for the program chunk. The effect returns the size and sets data to its bytes,
  // which are copied into the result.
  intptr_t size = Dispatch(kEffGetChunk, 1, 0, &data);
  Require(size > 0 && data != nullptr, "effGetChunk returned no program chunk");
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  return std::vector<uint8_t>(bytes, bytes + size);
}

void Vst2Host::RestoreState(const std::vector<uint8_t>& state) {
  // Copied because the dispatcher takes a non-const pointer, so the caller's bytes cannot be
  // written through it.
  std::vector<uint8_t> copy = state;
  Require(Dispatch(kEffSetChunk, 1, static_cast<intptr_t>(copy.size()), copy.data()) == 1,
          "effSetChunk refused the program chunk");
}

std::vector<ToldChange> Vst2Host::TakeToldChanges() {
  // Returns the reports gathered since the last call and leaves told empty.
  return std::exchange(told, {});
}

bool Vst2Host::EditorRequest(const HeadlessEditorRequest& request) {
  // The request goes as ptr with kHeadlessEditorCode as index; only a result of 1 means it was
  // performed.
  return Dispatch(kEffVendorSpecific, kHeadlessEditorCode, 0,
                  const_cast<HeadlessEditorRequest*>(&request)) == 1;
}

std::unique_ptr<HostedEditor> Vst2Host::MakeEditor(HostRunLoop&, bool) {
  // Null when the effect's flags claim no editor; the run loop and its offer play no part in this
  // format.
  if ((effect->flags & kVstFlagHasEditor) == 0) return nullptr;
  return std::make_unique<Vst2HostedEditor>(*effect);
}
