#pragma once

// A small LV2 host around one plug-in instance of the LV2 build, in this
// process: a URID map, the instance's port buffers (control values, audio,
// the two message sequences), the state interface with a store of its own,
// and the atoms of the editor-settings messages.

#include "core/VANTOnogpu.h"
#include "support/Lv2UridMap.h"

#include <gtest/gtest.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

inline const char* const kTestPluginUri = "https://www.marlowtone.example/plugins/VANTOnogpu";

// What a state save stored: one value per key.
struct StoredState {
  struct Value {
    std::vector<uint8_t> bytes;
    uint32_t type = 0;
    uint32_t flags = 0;
  };
  std::map<uint32_t, Value> values;

  static LV2_State_Status Store(LV2_State_Handle handle, uint32_t key, const void* value,
                                size_t size, uint32_t type, uint32_t flags) {
    auto* self = static_cast<StoredState*>(handle);
    const auto* bytes = static_cast<const uint8_t*>(value);
    self->values[key] = {std::vector<uint8_t>(bytes, bytes + size), type, flags};
    return LV2_STATE_SUCCESS;
  }
  static const void* Retrieve(LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type,
                              uint32_t* flags) {
    auto* self = static_cast<StoredState*>(handle);
    auto it = self->values.find(key);
    if (it == self->values.end()) return nullptr;
    *size = it->second.bytes.size();
    *type = it->second.type;
    *flags = it->second.flags;
    return it->second.bytes.data();
  }
};

class Lv2TestHost {
public:
  static constexpr uint32_t kFrames = 256;
  static constexpr size_t kSequenceBytes = 8192;

  // An instance at the rate with a URID map (or none); Ok() tells whether the
  // plug-in took it.
  explicit Lv2TestHost(double rate = 48000.0, bool withMap = true) {
    plugin.reset(CreatePluginInstance(InstanceInfo{}));
    const LV2_Feature* features[] = {withMap ? &urids.feature : nullptr, nullptr};
    ok = plugin->InstantiatePlugin(kTestPluginUri, rate, features);
    if (!ok) return;
    const Lv2PortLayout& layout = plugin->PortLayout();
    control.assign(layout.NPorts(), 0.0f);
    audio.assign(layout.NPorts(), std::vector<float>(kFrames, 0.0f));
    for (const Lv2Port& port : layout.ports) {
      void* data = nullptr;
      switch (port.kind) {
      case Lv2Port::Kind::AudioIn:
      case Lv2Port::Kind::AudioOut:
        data = audio[port.index].data();
        break;
      case Lv2Port::Kind::Param:
        control[port.index] = static_cast<float>(layout.params[port.paramIdx].defaultValue);
        data = &control[port.index];
        break;
      case Lv2Port::Kind::Enabled:
        control[port.index] = 1.0f;
        data = &control[port.index];
        break;
      case Lv2Port::Kind::Latency:
        control[port.index] = -1.0f;
        data = &control[port.index];
        break;
      case Lv2Port::Kind::MessagesIn:
        data = messagesIn;
        break;
      case Lv2Port::Kind::MessagesOut:
        data = messagesOut;
        break;
      }
      IPlugLV2::ConnectPortProc(Handle(), port.index, data);
    }
    ClearMessagesIn();
    IPlugLV2::ActivateProc(Handle());
  }
  ~Lv2TestHost() {
    // The host's cleanup deletes the instance it took.
    if (ok) IPlugLV2::CleanupProc(static_cast<IPlugLV2*>(plugin.release()));
  }

  bool Ok() const { return ok; }
  LV2_Handle Handle() { return static_cast<IPlugLV2*>(plugin.get()); }
  VANTOnogpu& Plugin() { return *plugin; }
  const Lv2PortLayout& Layout() { return plugin->PortLayout(); }
  uint32_t PortOf(const char* symbol) {
    for (const Lv2Port& port : Layout().ports)
      if (port.symbol == symbol) return port.index;
    ADD_FAILURE() << "no port " << symbol;
    return 0;
  }
  float& Control(const char* symbol) { return control[PortOf(symbol)]; }
  std::vector<float>& Audio(const char* symbol) { return audio[PortOf(symbol)]; }

  // capacity: the bytes after the output sequence's atom header that the
  // host offers (the rest of the buffer holds junk the plug-in must not
  // claim).
  void Run(uint32_t frames = kFrames, uint32_t capacity = kSequenceBytes - sizeof(LV2_Atom)) {
    // The host tells the output sequence's capacity before each run.
    std::memset(messagesOut, 0xCD, kSequenceBytes);
    auto* out = reinterpret_cast<LV2_Atom_Sequence*>(messagesOut);
    out->atom.type = urids.Id(LV2_ATOM__Sequence);
    out->atom.size = capacity;
    IPlugLV2::RunProc(Handle(), frames);
    ClearMessagesIn();
  }

  // --- Messages ---
  void ClearMessagesIn() {
    lv2_atom_forge_init(&forge, &urids.map);
    lv2_atom_forge_set_buffer(&forge, messagesIn, kSequenceBytes);
    lv2_atom_forge_sequence_head(&forge, &inFrame, 0);
  }
  // Appends a patch:Set of an editor setting (by parameter symbol) to the next run's input.
  void SendSetting(const std::string& symbol, double value) {
    lv2_atom_forge_frame_time(&forge, 0);
    LV2_Atom_Forge_Frame object;
    lv2_atom_forge_object(&forge, &object, 0, urids.Id(LV2_PATCH__Set));
    lv2_atom_forge_key(&forge, urids.Id(LV2_PATCH__property));
    lv2_atom_forge_urid(&forge, urids.Id(std::string(kTestPluginUri) + "#" + symbol));
    lv2_atom_forge_key(&forge, urids.Id(LV2_PATCH__value));
    lv2_atom_forge_double(&forge, value);
    lv2_atom_forge_pop(&forge, &object);
  }
  // Appends a patch:Get (every editor setting wanted) to the next run's input.
  void SendGet() {
    lv2_atom_forge_frame_time(&forge, 0);
    LV2_Atom_Forge_Frame object;
    lv2_atom_forge_object(&forge, &object, 0, urids.Id(LV2_PATCH__Get));
    lv2_atom_forge_pop(&forge, &object);
  }
  // Whether the last run's output sequence lies within capacity and holds
  // only whole events: each event's frame time, atom header, body and
  // padding end inside the size the sequence claims.
  bool OutputHoldsWholeEvents(uint32_t capacity) {
    const auto* seq = reinterpret_cast<const LV2_Atom_Sequence*>(messagesOut);
    if (seq->atom.size > capacity || seq->atom.size < sizeof(LV2_Atom_Sequence_Body)) return false;
    uint32_t offset = sizeof(LV2_Atom_Sequence_Body);
    while (offset < seq->atom.size) {
      if (offset + sizeof(LV2_Atom_Event) > seq->atom.size) return false;
      const auto* ev = reinterpret_cast<const LV2_Atom_Event*>(
          reinterpret_cast<const uint8_t*>(&seq->body) + offset);
      offset += lv2_atom_pad_size(static_cast<uint32_t>(sizeof(LV2_Atom_Event)) + ev->body.size);
      if (offset > seq->atom.size) return false;
    }
    return true;
  }
  // The editor settings of the last run's output messages, by property URI.
  std::map<std::string, double> SettingsSent() {
    std::map<std::string, double> found;
    const auto* seq = reinterpret_cast<const LV2_Atom_Sequence*>(messagesOut);
    LV2_ATOM_SEQUENCE_FOREACH(seq, ev) {
      const auto* obj = reinterpret_cast<const LV2_Atom_Object*>(&ev->body);
      if (obj->body.otype != urids.Id(LV2_PATCH__Set)) continue;
      const LV2_Atom* property = nullptr;
      const LV2_Atom* value = nullptr;
      lv2_atom_object_get(obj, urids.Id(LV2_PATCH__property), &property, urids.Id(LV2_PATCH__value),
                          &value, 0);
      if (property == nullptr || value == nullptr) continue;
      const LV2_URID id = reinterpret_cast<const LV2_Atom_URID*>(property)->body;
      found[UriOf(id)] = reinterpret_cast<const LV2_Atom_Double*>(value)->body;
    }
    return found;
  }

  // --- State ---
  const LV2_State_Interface* StateInterface() {
    return static_cast<const LV2_State_Interface*>(
        IPlugLV2::ExtensionDataProc(LV2_STATE__interface));
  }
  LV2_State_Status Save(StoredState& state) {
    return StateInterface()->save(Handle(), &StoredState::Store, &state, 0, nullptr);
  }
  LV2_State_Status Restore(StoredState& state) {
    return StateInterface()->restore(Handle(), &StoredState::Retrieve, &state, 0, nullptr);
  }
  uint32_t StateKey() { return urids.Id(std::string(kTestPluginUri) + "#state"); }

  UridMap urids;

private:
  std::string UriOf(LV2_URID id) {
    // The map hands out ids in order; ask it again for each known setting.
    for (const HostParamInfo& info : Layout().params) {
      const std::string uri = std::string(kTestPluginUri) + "#" + info.symbol;
      if (urids.Id(uri) == id) return uri;
    }
    return "?";
  }

  std::unique_ptr<VANTOnogpu> plugin;
  bool ok = false;
  std::vector<float> control;
  std::vector<std::vector<float>> audio;
  alignas(8) uint8_t messagesIn[kSequenceBytes] = {};
  alignas(8) uint8_t messagesOut[kSequenceBytes] = {};
  LV2_Atom_Forge forge{};
  LV2_Atom_Forge_Frame inFrame{};
};
