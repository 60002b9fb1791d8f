#include "framework/EmbeddedEditor.h"

#include "framework/IPlugAPIBase.h"
#include "framework/graphics/IGraphics.h"

// The parts that are the same on every platform; the platform's file
// (framework/<platform>/EmbeddedEditor.cpp) checks the host's window and opens.

namespace {

// The open editor with a window, or null.
IGraphics* WindowedUI(const IPlugAPIBase& plugin) {
  IGraphics* ui = plugin.EditorIsOpen() ? plugin.GetUI() : nullptr;
  return ui != nullptr && ui->WindowHandle() != 0 ? ui : nullptr;
}

} // namespace

bool EmbeddedEditor::IsOpen() const {
  return WindowedUI(plugin) != nullptr;
}

void EmbeddedEditor::Close() {
  if (plugin.GetUI() != nullptr) plugin.CloseEditor();
}

void EmbeddedEditor::Idle() {
  // A window that drives itself has drawn and ticked already.
  if (plugin.EditorDrivesItself()) return;
  if (IGraphics* ui = plugin.GetUI(); ui != nullptr && plugin.EditorIsOpen()) ui->OnFrameTimer();
  plugin.GetTimer().Fire();
}

void EmbeddedEditor::IdleWithoutEditor() {
  plugin.GetTimer().Fire();
}

void EmbeddedEditor::Show(bool shown) {
  if (IGraphics* ui = WindowedUI(plugin)) ui->ShowWindow(shown);
}

uintptr_t EmbeddedEditor::WindowId() const {
  const IGraphics* ui = WindowedUI(plugin);
  return ui ? ui->WindowHandle() : 0;
}

int EmbeddedEditor::FileDescriptor() const {
  const IGraphics* ui = WindowedUI(plugin);
  return ui ? ui->WindowFileDescriptor() : -1;
}

bool EmbeddedEditor::PixelSize(int& width, int& height) {
  return plugin.GetEditorPixelSize(width, height);
}
