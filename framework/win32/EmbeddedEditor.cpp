#include "framework/EmbeddedEditor.h"

// Windows: no editor in a host's window (hosts are offered none), so nothing
// opens; the idle calls still tick the plug-in's idle timer.

bool EmbeddedEditor::Open(uint32_t) {
  return false;
}

bool EmbeddedEditor::IsOpen() const {
  return false;
}

void EmbeddedEditor::Show(bool) {}

uint32_t EmbeddedEditor::WindowId() const {
  return 0;
}

int EmbeddedEditor::FileDescriptor() const {
  return -1;
}
