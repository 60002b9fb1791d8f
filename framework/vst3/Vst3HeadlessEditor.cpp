/*
 * Forwards the extension's interface queries and reference counting to the owning plug-in object,
 * and maps the editor's true or false for a request onto kResultOk or kInvalidArgument.
 */
#include "framework/vst3/Vst3HeadlessEditor.h"

vst3::tresult Vst3HeadlessEditor::queryInterface(const vst3::TUID iid, void** obj) {
  return owner.queryInterface(iid, obj);
}

uint32_t Vst3HeadlessEditor::addRef() {
  return owner.addRef();
}

uint32_t Vst3HeadlessEditor::release() {
  return owner.release();
}

vst3::tresult Vst3HeadlessEditor::perform(const HeadlessEditorRequest* request) {
  return editor.Perform(request) ? vst3::kResultOk : vst3::kInvalidArgument;
}
