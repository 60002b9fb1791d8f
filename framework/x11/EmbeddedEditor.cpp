#include "framework/x11/EmbeddedEditor.h"

#include "framework/IPlugAPIBase.h"
#include "framework/graphics/IGraphicsLinux.h"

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

void EmbeddedEditor::Close() {
  if (plugin.GetUI() != nullptr) plugin.CloseEditor();
}

bool EmbeddedEditor::IsOpen() const {
  return WindowedUI(plugin) != nullptr;
}

void EmbeddedEditor::Idle() {
  if (IGraphics* ui = plugin.GetUI(); ui != nullptr && plugin.EditorIsOpen()) ui->OnFrameTimer();
  plugin.GetTimer().Fire();
}

void EmbeddedEditor::IdleWithoutEditor() {
  plugin.GetTimer().Fire();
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

bool EmbeddedEditor::PixelSize(int& width, int& height) {
  return plugin.GetEditorPixelSize(width, height);
}
