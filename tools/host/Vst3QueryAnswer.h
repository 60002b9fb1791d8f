#pragma once

#include "framework/vst3/Vst3Base.h"

// The query answer of the host's own VST 3 objects: the object answers the
// base identifier and its one interface's identifier, adding a reference.
template <typename Interface, typename Object>
vst3::tresult AnswerQuery(Object* object, const vst3::TUID iid, void** obj) {
  if (obj == nullptr) return vst3::kInvalidArgument;
  if (vst3::FUnknown::iid.Matches(iid) || Interface::iid.Matches(iid)) {
    object->addRef();
    *obj = static_cast<Interface*>(object);
    return vst3::kResultOk;
  }
  *obj = nullptr;
  return vst3::kNoInterface;
}
