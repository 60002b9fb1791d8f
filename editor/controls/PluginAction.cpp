/*
 * Casts the control's delegate to the plug-in and calls its change handler with the action code in
 * place of a parameter index.
 */
#include "editor/controls/PluginAction.h"

#include "framework/IPluginBase.h"
#include "framework/graphics/IControl.h"

void SendPluginAction(const IControl& control, int actionCode) {
  if (auto* plugin = dynamic_cast<IPluginBase*>(control.GetDelegate()))
    plugin->OnParamChange(actionCode, kUI, -1);
}
