#pragma once

#include "framework/EmbeddedEditor.h"
#include "framework/IPlugAPIBase.h"
#include "framework/IPlugProcessor.h"
#include "framework/InstanceInfo.h"
#include "framework/lv2/Lv2PortLayout.h"

#include <lv2/atom/forge.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The plug-in base of the LV2 build. LV2 keeps the audio side and the editor
// apart: the host makes one instance of the plug-in for its audio (the plug-in
// instance: control ports read each block, state, the message ports) and,
// while the editor shows, a second one in its UI (the UI instance: the editor
// in the host's window, host changes through port events, edits through the
// host's write function). Both are this class; the entry that creates the
// instance tells it which part it plays. The editor settings that are not
// ports (GUI scale, tooltips, keyboard control, update check) travel between
// the two as patch:Set messages on the message ports and are kept in the
// state, which is the same chunk the other interfaces save.
class IPlugLV2 : public IPlugAPIBase, public IPlugProcessor {
public:
  // The lowest and highest sample rates an instance accepts.
  static constexpr double kMinSampleRate = 8000.0;
  static constexpr double kMaxSampleRate = 384000.0;
  // Block size prepared when the host tells none; longer blocks run in pieces.
  static constexpr int kDefaultBlockSize = 4096;
  // Largest block size taken from the host's options.
  static constexpr int kMaxPreparedBlock = 65536;

  IPlugLV2(const InstanceInfo& info, const PluginConfig& config);
  ~IPlugLV2() override;

  // The ports, made from the parameters on first use: the plug-in defines its
  // parameters after this base is constructed.
  const Lv2PortLayout& PortLayout();
  // The property of the state's chunk and of an editor setting, below the plug-in's URI.
  static std::string StateKeyUri(const std::string& pluginUri) { return pluginUri + "#state"; }
  static std::string SettingUri(const std::string& pluginUri, const std::string& symbol) {
    return pluginUri + "#" + symbol;
  }

  // --- The plug-in instance (the entry's descriptor calls these) ---
  // Takes the host's rate and features; false refuses the instance (rate
  // outside 8 to 384 kHz).
  bool InstantiatePlugin(const char* pluginUri, double sampleRate,
                         const LV2_Feature* const* features);
  static void ConnectPortProc(LV2_Handle instance, uint32_t port, void* data);
  static void ActivateProc(LV2_Handle instance);
  static void RunProc(LV2_Handle instance, uint32_t nFrames);
  static void DeactivateProc(LV2_Handle instance);
  static void CleanupProc(LV2_Handle instance);
  static const void* ExtensionDataProc(const char* uri);

  // --- The UI instance (the entry's UI descriptor calls these) ---
  // Opens the editor in the host's parent window; false when the host gave no
  // parent or the window cannot be opened.
  bool InstantiateUI(const char* pluginUri, LV2UI_Write_Function writeFunction,
                     LV2UI_Controller controller, LV2UI_Widget* widget,
                     const LV2_Feature* const* features);
  static void UICleanupProc(LV2UI_Handle handle);
  static void UIPortEventProc(LV2UI_Handle handle, uint32_t port, uint32_t bufferSize,
                              uint32_t format, const void* buffer);
  static const void* UIExtensionDataProc(const char* uri);

  // The editor's own resizes: the UI asks the host for a window of that size.
  void EditorResizeFromUI(int pixelWidth, int pixelHeight) override;

protected:
  // On the UI side, edits go to the host's write function (control ports) or
  // as messages to the plug-in instance (editor settings).
  void InformHostOfParamChange(int paramIdx, double normalizedValue, bool edit) override;
  void InformHostOfBeginEdit(int paramIdx) override;
  void InformHostOfEndEdit(int paramIdx) override;

private:
  struct Urids {
    LV2_URID atomDouble = 0;
    LV2_URID atomFloat = 0;
    LV2_URID atomInt = 0;
    LV2_URID atomChunk = 0;
    LV2_URID atomObject = 0;
    LV2_URID atomBlank = 0;
    LV2_URID atomEventTransfer = 0;
    LV2_URID patchSet = 0;
    LV2_URID patchGet = 0;
    LV2_URID patchProperty = 0;
    LV2_URID patchValue = 0;
    LV2_URID stateKey = 0;
    LV2_URID maxBlockLength = 0;
    LV2_URID nominalBlockLength = 0;
    // The property of each editor setting by parameter index (0 for the others).
    std::vector<LV2_URID> setting;
  };

  // The common start of both parts: URIDs and the atom forge when the host maps URIs.
  void MapUris(const char* pluginUri, const LV2_Feature* const* features);
  // Block size from the host's options (buf-size), when it gives one.
  void TakeBlockSizeOption(const LV2_Feature* const* features);

  void ConnectPort(uint32_t port, void* data);
  void Run(uint32_t nFrames);
  void ReadControlPorts();
  void ReadMessages();
  void WriteMessages();
  // The parameter index an editor-setting property names, or -1.
  int SettingOfProperty(LV2_URID property) const;
  // A patch:Set of an editor setting, or a patch:Get (all settings wanted).
  // Returns false for any other atom.
  bool ReadSettingMessage(const LV2_Atom* atom, int& paramIdx, double& value, bool& isGet) const;
  bool ForgeSetting(LV2_Atom_Forge& forge, int paramIdx);
  // Appends a setting's patch:Set to the output sequence when all of the
  // event fits; false (nothing written) otherwise.
  bool AppendSettingEvent(int paramIdx);
  bool ForgeGet(LV2_Atom_Forge& forge);
  // Remembers the control ports' current values as seen, so that only host
  // changes after this point reach the parameters.
  void TakePortValuesAsSeen();

  static LV2_State_Status SaveProc(LV2_Handle instance, LV2_State_Store_Function store,
                                   LV2_State_Handle handle, uint32_t flags,
                                   const LV2_Feature* const* features);
  static LV2_State_Status RestoreProc(LV2_Handle instance, LV2_State_Retrieve_Function retrieve,
                                      LV2_State_Handle handle, uint32_t flags,
                                      const LV2_Feature* const* features);
  LV2_State_Status Save(LV2_State_Store_Function store, LV2_State_Handle handle);
  LV2_State_Status Restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

  // UI side.
  void PortEvent(uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer);
  void SendMessageToPlugin(bool get, int paramIdx);
  static int UIIdleProc(LV2UI_Handle handle);
  static int UIShowProc(LV2UI_Handle handle);
  static int UIHideProc(LV2UI_Handle handle);

  InstanceInfo instanceInfo;
  Lv2PortLayout layout;
  std::string pluginUri;
  LV2_URID_Map* map = nullptr;
  Urids urids;
  LV2_Atom_Forge forge{};

  // Plug-in instance: the host's port buffers by port index, the control
  // ports' values last taken, and whether the settings are to be sent.
  std::vector<void*> portData;
  std::vector<float> seenValue;
  std::vector<float*> audioIn;
  std::vector<float*> audioOut;
  std::atomic<bool> sendSettings{true};
  // The next editor setting to send (audio thread); past the end when all are sent.
  size_t nextSetting = SIZE_MAX;

  // UI instance.
  bool isUI = false;
  LV2UI_Write_Function write = nullptr;
  LV2UI_Controller controller = nullptr;
  const LV2UI_Resize* hostResize = nullptr;
  const LV2UI_Touch* hostTouch = nullptr;
  EmbeddedEditor embeddedEditor{*this};
};
