#include "core/VANTOnogpu.h"

#include "core/PluginConfiguration.h"
#include "dsp/CrossoverBank.h"
#include "editor/EditorGraphics.h"
#include "editor/LayoutEditor.h"
#include "state/PresetFile.h"

namespace {

// The state-restore filter: parameter 2 alone. Not active in this plug-in.
const ParamFilterEntry kStateRestoreFilter[] = {
    {"kByPass", kParamBypass, 2, "%.1lf"},
    {nullptr, -1, 0, nullptr},
};

} // namespace

VANTOnogpu::VANTOnogpu(const InstanceInfo& info) : PlugBase(info, MakePluginConfig()) {
  // Both banks start cleared; the processor set-up designs them.
  ResetCrossoverBank(processorState.bankLeft);
  ResetCrossoverBank(processorState.bankRight);

  ownerPlugin = this;
  InitPluginPaths();

  dynamicPresets = true;
  stateRestoreFilter = kStateRestoreFilter;

  if (ReadIniSetting(*this, "GUI", "HasUI", 1) == 0) SetHasUI(false);

  processorState.lastSampleRate = GetSampleRate();
  processorState.lastBlockSize = GetBlockSize();

  // The mirrors hold their construction values (the parameters' defaults), from
  // which DefineParameters takes each default.
  DefineParameters();
  InitDSPOnConstruction();
  LoadDefaultPreset(*this, presetFolder);
  guiScale = GetParam(kParamGuiScale)->Value();

  SetMakeGraphicsFunc([this] { return CreateEditorGraphics(*this); });
  SetLayoutFunc([this](IGraphics* ui) { LayoutEditor(this, ui); });
}

VANTOnogpu::~VANTOnogpu() = default;

void VANTOnogpu::OnEditorOpened() {
  PlugBase::OnEditorOpened();
  editorOpen = true;
}

void VANTOnogpu::OnEditorClosed() {
  editorOpen = false;
}

int VANTOnogpu::AttachAndGetIndex(IGraphics* ui, IControl* control, int tag, const char* group) {
  ui->AttachControl(control, tag, group);
  return GetUI()->NControls() - 1;
}

void VANTOnogpu::GetBusLabel(bool isInput, int busIdx, int nBuses, std::string& label) const {
  PlugBase::GetBusLabel(isInput, busIdx, nBuses, label);
}

VANTOnogpu* CreatePluginInstance(const InstanceInfo& info) {
  // Created on first use; C++ guarantees a safe initialisation when two threads arrive at once.
  static std::mutex instanceCreationLock;
  std::lock_guard<std::mutex> lock(instanceCreationLock);
  return new VANTOnogpu(info);
}
