#include "framework/EmbeddedEditor.h"

#include "framework/IPlugAPIBase.h"
#include "framework/graphics/IGraphics.h"

// The parts that need no window; the platform's file (framework/<platform>/
// EmbeddedEditor.cpp) opens, shows and reports the window.

void EmbeddedEditor::Close() {
  if (plugin.GetUI() != nullptr) plugin.CloseEditor();
}

void EmbeddedEditor::Idle() {
  if (IGraphics* ui = plugin.GetUI(); ui != nullptr && plugin.EditorIsOpen()) ui->OnFrameTimer();
  plugin.GetTimer().Fire();
}

void EmbeddedEditor::IdleWithoutEditor() {
  plugin.GetTimer().Fire();
}

bool EmbeddedEditor::PixelSize(int& width, int& height) {
  return plugin.GetEditorPixelSize(width, height);
}
