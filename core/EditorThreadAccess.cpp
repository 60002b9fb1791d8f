/*
 * Decides by thread identity whether the caller may touch the editor: the thread that owns the
 * idle timer counts as the editor's. Work from other threads is OR-ed into an atomic bit set.
 * RunDeferredEditorWork takes and clears that set in one exchange, so bits set during a run wait
 * for the next one.
 */
#include "core/EditorThreadAccess.h"

#include "core/VANTOnogpu.h"

#include <thread>

bool OnEditorThread(VANTOnogpu& plugin) {
  return std::this_thread::get_id() == plugin.GetTimer().OwnerThread();
}

IGraphics* EditorHere(VANTOnogpu& plugin) {
  if (!OnEditorThread(plugin) || !plugin.EditorIsOpen()) return nullptr;
  return plugin.GetUI();
}

void DeferEditorWork(VANTOnogpu& plugin, uint32_t work) {
  plugin.deferredEditorWork.fetch_or(work, std::memory_order_relaxed);
}

void RunDeferredEditorWork(VANTOnogpu& plugin) {
  const uint32_t work = plugin.deferredEditorWork.exchange(0, std::memory_order_relaxed);
  if (work & kDeferTooltips) {
    if (IGraphics* ui = EditorHere(plugin)) ui->EnableTooltips(plugin.tooltipsOn > 0);
  }
  if (work & kDeferControlStates) plugin.UpdateControlStates();
}

void PushParamToEditor(VANTOnogpu& plugin, int paramIdx, double value, bool normalized) {
  if (OnEditorThread(plugin))
    plugin.SendParameterValueFromDelegate(paramIdx, value, normalized);
  else
    plugin.QueueParameterForEditor(paramIdx);
}
