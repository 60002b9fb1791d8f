#pragma once

#include "framework/HeadlessEditor.h"
#include "framework/HeadlessEditorRequest.h"
#include "framework/vst3/Vst3Base.h"

namespace vst3 {

// Our framework's headless-editor extension (framework/HeadlessEditor.h),
// answered by the plug-in object's queryInterface under an identifier of our
// own that no other party uses.
class IHeadlessEditor : public FUnknown {
public:
  static constexpr Tuid iid = Tuid::FromWords(0xE4307DA5, 0x97924F59, 0x8C598D98, 0xF36C19E0);

  // kResultOk when the request was carried out; kInvalidArgument when it was
  // refused or failed.
  virtual tresult perform(const HeadlessEditorRequest* request) = 0;

protected:
  ~IHeadlessEditor() = default;
};

} // namespace vst3

// The plug-in object's side (compiled into the VST 3 build only): a part of
// the plug-in that answers the interface and shares the plug-in's reference
// count.
class Vst3HeadlessEditor final : public vst3::IHeadlessEditor {
public:
  Vst3HeadlessEditor(vst3::FUnknown& owner, IPlugAPIBase& plug) : owner(owner), editor(plug) {}

  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override;
  uint32_t addRef() override;
  uint32_t release() override;
  vst3::tresult perform(const HeadlessEditorRequest* request) override;

private:
  vst3::FUnknown& owner;
  HeadlessEditor editor;
};
