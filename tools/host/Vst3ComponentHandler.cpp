#include "tools/host/Vst3ComponentHandler.h"

#include "tools/host/Vst3QueryAnswer.h"

vst3::tresult Vst3ComponentHandler::queryInterface(const vst3::TUID iid, void** obj) {
  return AnswerQuery<vst3::IComponentHandler>(this, iid, obj);
}

vst3::tresult Vst3ComponentHandler::performEdit(vst3::ParamID, vst3::ParamValue) {
  ++edits;
  return vst3::kResultOk;
}

vst3::tresult Vst3ComponentHandler::restartComponent(int32_t flags) {
  restartFlags |= flags;
  return vst3::kResultOk;
}
