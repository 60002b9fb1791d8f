#include "editor/ShortcutKeys.h"

#include "core/VANTOnogpu.h"
#include "framework/graphics/IGraphics.h"
#include "framework/graphics/IKeyPress.h"

namespace {

// A shortcut toggles its switch, or sets the monitor mode to its number
// ("Stereo" again when the mode already has it).
struct Shortcut {
  char letter;
  int param;
  int monitorMode; // 0: a toggle
};

constexpr Shortcut kShortcuts[] = {
    {'q', kParamMuteFirst, 0},     {'w', kParamMuteFirst + 1, 0},
    {'e', kParamMuteFirst + 2, 0}, {'r', kParamMuteFirst + 3, 0},
    {'t', kParamMuteFirst + 4, 0}, {'a', kParamSoloFirst, 0},
    {'s', kParamSoloFirst + 1, 0}, {'d', kParamSoloFirst + 2, 0},
    {'f', kParamSoloFirst + 3, 0}, {'g', kParamSoloFirst + 4, 0},
    {'p', kParamDimOn, 0},         {'m', kParamBypass, 0},
    {'n', kParamSwap, 0},          {'h', kParamSideChainMonitor, 0},
    {'i', kParamMonitorMode, 1},   {'o', kParamMonitorMode, 2},
    {'k', kParamMonitorMode, 3},   {'l', kParamMonitorMode, 4},
};

} // namespace

bool HandleShortcutKey(IGraphics* ui, const IKeyPress& key, bool isUp) {
  auto* plugin = dynamic_cast<VANTOnogpu*>(&ui->GetDelegate());
  if (plugin == nullptr) return false;
  if (static_cast<int>(plugin->GetParam(kParamKeyboardControl)->Value()) == 0) return false;
  if (isUp) return false;
  // Exactly one character: keys typed with modifiers that give other texts,
  // and longer texts, match nothing.
  if (key.utf8[0] == '\0' || key.utf8[1] != '\0') return false;

  for (const Shortcut& s : kShortcuts) {
    if (key.utf8[0] != s.letter) continue;
    IParam* param = plugin->GetParam(s.param);
    const int current = static_cast<int>(param->Value());
    double value;
    if (s.monitorMode == 0)
      value = current != 0 ? 0.0 : 1.0;
    else
      value = current == s.monitorMode ? 0.0 : s.monitorMode;
    param->SetPlainValue(value);
    plugin->SendParameterValueFromDelegate(s.param, value, false);
    plugin->OnParamChange(s.param, kUI, -1);
    return true;
  }
  return false;
}
