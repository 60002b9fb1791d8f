/*
 * Collects the edit controller's callbacks. Begin, perform and end edits go to the listener when
 * one is set, and performEdit also counts each edit and queues its identifier and value under
 * editLock until TakeEdits swaps the queue out. Restart flags are ORed together.
 */
#include "tools/host/Vst3ComponentHandler.h"

#include "tools/host/Vst3QueryAnswer.h"

vst3::tresult Vst3ComponentHandler::queryInterface(const vst3::TUID iid, void** obj) {
  return AnswerQuery<vst3::IComponentHandler>(this, iid, obj);
}

vst3::tresult Vst3ComponentHandler::beginEdit(vst3::ParamID id) {
  if (HostListener* l = listener) l->OnBeginEdit(static_cast<int>(id));
  return vst3::kResultOk;
}

vst3::tresult Vst3ComponentHandler::performEdit(vst3::ParamID id, vst3::ParamValue value) {
  ++edits;
  {
    std::lock_guard<std::mutex> lock(editLock);
    // The lock is held only for the append; the listener is called outside it.
    editedValues.emplace_back(id, value);
  }
  if (HostListener* l = listener) l->OnPerformEdit(static_cast<int>(id), value);
  return vst3::kResultOk;
}

vst3::tresult Vst3ComponentHandler::endEdit(vst3::ParamID id) {
  if (HostListener* l = listener) l->OnEndEdit(static_cast<int>(id));
  return vst3::kResultOk;
}

std::vector<std::pair<vst3::ParamID, vst3::ParamValue>> Vst3ComponentHandler::TakeEdits() {
  std::lock_guard<std::mutex> lock(editLock);
  return std::exchange(editedValues, {});
}

vst3::tresult Vst3ComponentHandler::restartComponent(int32_t flags) {
  // Flags accumulate across calls, and nothing here clears them.
  restartFlags |= flags;
  return vst3::kResultOk;
}
