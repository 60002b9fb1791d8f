/*
 * Opens the editor on this thread inside the host's window, refusing a null or destroyed handle.
 */
#include "framework/EmbeddedEditor.h"

#include "framework/IPlugAPIBase.h"

#include <windows.h>

bool EmbeddedEditor::Open(uintptr_t parentWindow) {
  const auto parent = reinterpret_cast<HWND>(parentWindow);
  if (parent == nullptr || !IsWindow(parent)) return false;
  return plugin.OpenEditorOnThisThread(parent);
}
