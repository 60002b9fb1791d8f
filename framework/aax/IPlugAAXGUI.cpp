/*
 * Forwards the host's GUI calls to the IPlugAAX instance bound in Initialize; every call before a
 * successful Initialize returns AAX_ERROR_NULL_OBJECT. viewOpen records whether the editor was
 * opened, so the destructor closes only an open one.
 */
#include "framework/aax/IPlugAAXGUI.h"

#include "framework/aax/AAXObjectCount.h"
#include "framework/aax/IPlugAAX.h"

IPlugAAXGUI::IPlugAAXGUI() {
  AAXObjectCreated();
}

IPlugAAXGUI::~IPlugAAXGUI() {
  // The host deletes the GUI before the instance, so the editor can still be closed.
  if (viewOpen && plug) plug->CloseEditor();
  AAXObjectReleased();
}

AAXResult IPlugAAXGUI::Initialize(AAX_CIPlugParameters* effect) {
  // dynamic_cast yields null for a null effect or for any other AAX_CIPlugParameters class,
  // leaving the object unbound.
  plug = dynamic_cast<IPlugAAX*>(effect);
  return plug ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
}

AAXResult IPlugAAXGUI::ParameterUpdated(const char* identifier) {
  if (!plug) return AAX_ERROR_NULL_OBJECT;
  return plug->OnGUIParameterUpdated(identifier);
}

AAXResult IPlugAAXGUI::CreateViewContents(void* parentWindow) {
  if (!plug) return AAX_ERROR_NULL_OBJECT;
  if (!plug->OpenEditor(parentWindow)) return AAX_ERROR_NO_EDITOR;
  viewOpen = true;
  return AAX_SUCCESS;
}

AAXResult IPlugAAXGUI::DeleteViewContents() {
  if (!plug) return AAX_ERROR_NULL_OBJECT;
  plug->CloseEditor();
  viewOpen = false;
  return AAX_SUCCESS;
}

AAXResult IPlugAAXGUI::TimerWakeup() {
  if (!plug) return AAX_ERROR_NULL_OBJECT;
  plug->GetTimer().Fire();
  return AAX_SUCCESS;
}

AAXEffectGUI* CreateAAXEffectGUI() {
  return new IPlugAAXGUI();
}
