/*
 * Opens the plug-in's editor on the calling thread inside a host's X11 window, named by its id.
 */
#include "framework/EmbeddedEditor.h"

#include "framework/IPlugAPIBase.h"

bool EmbeddedEditor::Open(uintptr_t parentWindow) {
  // X11 window ids are 32 bits.
  if (parentWindow == 0 || parentWindow > UINT32_MAX) return false;
  return plugin.OpenEditorOnThisThread(reinterpret_cast<void*>(parentWindow));
}
