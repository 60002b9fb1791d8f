#pragma once

class IControl;

// Sends an action code (a command that is not a parameter) from a control
// straight to the plug-in's parameter-change handler, as a change from the
// editor with no sample offset. Nothing happens without a plug-in behind the
// control's editor.
void SendPluginAction(const IControl& control, int actionCode);
