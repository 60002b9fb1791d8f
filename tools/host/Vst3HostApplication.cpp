/*
 * Implements the host context's three answers: its interface query, the host name copied out as
 * UTF-16, and a refusal to create any object.
 */
#include "tools/host/Vst3HostApplication.h"

#include "framework/vst3/Vst3Strings.h"
#include "tools/host/Vst3QueryAnswer.h"

vst3::tresult Vst3HostApplication::queryInterface(const vst3::TUID iid, void** obj) {
  return AnswerQuery<vst3::IHostApplication>(this, iid, obj);
}

// The name goes into the caller's fixed 128-unit buffer; a null buffer is rejected.
vst3::tresult Vst3HostApplication::getName(vst3::String128 name) {
  if (name == nullptr) return vst3::kInvalidArgument;
  vst3::Utf8ToUtf16(hostName.c_str(), name, 128);
  return vst3::kResultOk;
}

// Each request is refused with a null result, so the plug-in creates its own objects.
vst3::tresult Vst3HostApplication::createInstance(vst3::TUID, vst3::TUID, void** obj) {
  if (obj != nullptr) *obj = nullptr;
  return vst3::kResultFalse;
}
