/*
 * Drives the editor of a VST 2.4 effect through the dispatcher of an AEffect record it only
 * references. Open and Close keep the open flag, so each takes effect once, and Idle and Key reach
 * the effect only while the editor is open.
 */
#include "tools/host/Vst2HostedEditor.h"

#include "framework/vst2/VstEditorRect.h"
#include "framework/vst2/VstEffectOpcodes.h"
#include "tools/host/HostError.h"

intptr_t Vst2HostedEditor::Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr) {
  return effect.dispatcher(&effect, opcode, index, value, ptr, 0.0f);
}

bool Vst2HostedEditor::Size(int& width, int& height) {
  VstEditorRect* rect = nullptr;
  // effEditGetRect sets a pointer to the effect's rectangle. The result is false without an
  // editor, on a 0 answer or a null rectangle, and also for a size that is not positive, though
  // width and height are written by then.
  if ((effect.flags & kVstFlagHasEditor) == 0 || Dispatch(kEffEditGetRect, 0, 0, &rect) == 0 ||
      rect == nullptr)
    return false;
  width = rect->right - rect->left;
  height = rect->bottom - rect->top;
  return width > 0 && height > 0;
}

void Vst2HostedEditor::Open(uintptr_t parentWindow) {
  if (open) return;
  if ((effect.flags & kVstFlagHasEditor) == 0) throw HostError("the plug-in has no editor");
  void* parent = reinterpret_cast<void*>(parentWindow);
  if (Dispatch(kEffEditOpen, 0, 0, parent) == 0)
    throw HostError("the plug-in did not open its editor");
  open = true;
}

void Vst2HostedEditor::Close() {
  if (!open) return;
  Dispatch(kEffEditClose);
  open = false;
}

void Vst2HostedEditor::Idle() {
  if (open) Dispatch(kEffEditIdle);
}

void Vst2HostedEditor::HostResized(int& width, int& height) {
  // Only reports the current size back; width and height stay unchanged when no rectangle comes.
  Size(width, height);
}

bool Vst2HostedEditor::Key(bool down, uint32_t character, int virtualKey, int modifiers) {
  if (!open) return false;
  // The character goes as index, the virtual key as value and the modifiers as the float argument;
  // a nonzero answer means the key was handled.
  return effect.dispatcher(&effect, down ? kEffEditKeyDown : kEffEditKeyUp,
                           static_cast<int32_t>(character), virtualKey, nullptr,
                           static_cast<float>(modifiers)) != 0;
}
