#include "framework/EmbeddedEditor.h"

#include "framework/IPlugAPIBase.h"
#include "framework/x11/IGraphicsLinux.h"

namespace {

IGraphicsLinux* WindowedUI(const IPlugAPIBase& plugin) {
  if (!plugin.EditorIsOpen()) return nullptr;
  return dynamic_cast<IGraphicsLinux*>(plugin.GetUI());
}

} // namespace

bool EmbeddedEditor::Open(uint32_t parentWindow) {
  if (parentWindow == 0) return false;
  return plugin.OpenEditorOnThisThread(
      reinterpret_cast<void*>(static_cast<uintptr_t>(parentWindow)));
}

bool EmbeddedEditor::IsOpen() const {
  return WindowedUI(plugin) != nullptr;
}

void EmbeddedEditor::Show(bool shown) {
  if (IGraphicsLinux* ui = WindowedUI(plugin)) ui->ShowWindow(shown);
}

uint32_t EmbeddedEditor::WindowId() const {
  const IGraphicsLinux* ui = WindowedUI(plugin);
  return ui ? ui->WindowId() : 0;
}

int EmbeddedEditor::FileDescriptor() const {
  const IGraphicsLinux* ui = WindowedUI(plugin);
  return ui ? ui->WindowFileDescriptor() : -1;
}
