/*
 * Implements the base control: value slots, each bound to a parameter or to none, event handlers
 * that do nothing by default, and the redraw-and-send path. User changes go through
 * SetValueFromUserInput or SetDirty(true). These clamp the values, mark the control dirty, send
 * each bound parameter to the delegate, push the value to peer controls through the editor, then
 * run the action function. Values from the plug-in side arrive through SetValueFromDelegate and
 * only redraw. Every call that reaches the editor or the delegate first checks that the control is
 * attached.
 */
#include "framework/graphics/IControl.h"

#include "core/IParam.h"
#include "framework/IEditorDelegate.h"
#include "framework/ParamValueText.h"
#include "framework/graphics/IGraphics.h"
#include "framework/graphics/IPopupMenu.h"
#include "framework/graphics/ParamTextInput.h"

#include <algorithm>

// A single-value control: its one slot is bound to paramIdx, possibly kNoParameter, and starts at
// 0.
IControl::IControl(const IRect& bounds, int paramIdx, ActionFunction action)
    : rect(bounds), targetRect(bounds), vals{{paramIdx, 0.0}}, actionFunction(std::move(action)) {}

IControl::IControl(const IRect& bounds, std::initializer_list<int> params, ActionFunction action)
    : rect(bounds), targetRect(bounds), actionFunction(std::move(action)) {
  for (int p : params) vals.push_back({p, 0.0});
  // An empty list still yields one unbound slot, so index 0 is always valid for this constructor.
  if (vals.empty()) vals.push_back({kNoParameter, 0.0});
}

void IControl::OnMouseDown(float, float, const MouseModifiers&) {}
void IControl::OnMouseUp(float, float, const MouseModifiers&) {}
void IControl::OnMouseDrag(float, float, float, float, const MouseModifiers&) {}
// By default a double click replays a mouse down at the same point.
void IControl::OnMouseDblClick(float x, float y, const MouseModifiers& mod) {
  OnMouseDown(x, y, mod);
}
void IControl::OnMouseWheel(float, float, const MouseModifiers&, float) {}
void IControl::OnMouseOver(float, float, const MouseModifiers&) {}
void IControl::OnMouseOut() {}
bool IControl::OnKeyDown(float, float, const IKeyPress&) {
  return false;
}
bool IControl::OnKeyUp(float, float, const IKeyPress&) {
  return false;
}
void IControl::Draw(IGraphics&) {}

void IControl::OnPopupMenuSelection(IPopupMenu* menu, int valIdx) {
  const IParam* param = GetParam(valIdx);
  if (menu == nullptr || param == nullptr) return;
  const int chosen = menu->GetChosenItemIdx();
  // A negative choice, or one past the parameter's display texts, changes nothing.
  if (chosen < 0 || chosen >= param->CountValueTexts()) return;
  double plain = 0.0;
  // The display text's plain value is written into plain and normalised before it is set.
  param->GetValueTextAt(chosen, &plain);
  SetValueFromUserInput(param->NormalizeValue(plain), valIdx);
}

void IControl::OnTextEntryCompletion(const char* str, int valIdx) {
  const IParam* param = GetParam(valIdx);
  double plain = 0.0;
  // An unbound slot, or text the parameter cannot read, leaves the value untouched.
  if (param == nullptr || !ReadParamValueText(*param, str, plain)) return;
  SetValueFromUserInput(param->NormalizeValue(plain), valIdx);
}

double IControl::GetValue(int valIdx) const {
  // Out-of-range indices read as 0 instead of failing, and SetValue ignores them.
  if (valIdx < 0 || valIdx >= NVals()) return 0.0;
  return vals[static_cast<size_t>(valIdx)].value;
}

void IControl::SetValue(double value, int valIdx) {
  if (valIdx < 0 || valIdx >= NVals()) return;
  vals[static_cast<size_t>(valIdx)].value = value;
}

void IControl::SetValueFromDelegate(double value, int valIdx) {
  // While the mouse holds the control, its own drag wins over values arriving from elsewhere. An
  // equal value is not redrawn.
  if (GetValue(valIdx) == value || IsHeld()) return;
  SetValue(value, valIdx);
  // False, because the value came from the plug-in side and sending it back would echo it.
  SetDirty(false, valIdx);
}

void IControl::SetValueFromUserInput(double value, int valIdx) {
  if (GetValue(valIdx) != value) {
    SetValue(value, valIdx);
    SetDirty(true, valIdx);
  } else {
    // An unchanged value is still redrawn, but nothing is sent and the action does not run.
    SetDirty(false, valIdx);
  }
}

void IControl::SetValueToDefault(int valIdx) {
  for (int i = 0; i < NVals(); ++i) {
    // With kNoValIdx every slot is reset. Unbound slots are skipped because they have no parameter
    // default.
    if (valIdx != kNoValIdx && i != valIdx) continue;
    if (const IParam* param = GetParam(i)) {
      SetValue(param->NormalizeValue(param->DefaultValue()), i);
      SetDirty(true, i);
    }
  }
}

int IControl::GetParamIdx(int valIdx) const {
  if (valIdx < 0 || valIdx >= NVals()) return kNoParameter;
  return vals[static_cast<size_t>(valIdx)].paramIdx;
}

void IControl::SetParamIdx(int paramIdx, int valIdx) {
  if (valIdx < 0 || valIdx >= NVals()) return;
  vals[static_cast<size_t>(valIdx)].paramIdx = paramIdx;
}

const IParam* IControl::GetParam(int valIdx) const {
  const int paramIdx = GetParamIdx(valIdx);
  IEditorDelegate* dlg = GetDelegate();
  if (paramIdx < 0 || dlg == nullptr) return nullptr;
  return dlg->GetParam(paramIdx);
}

int IControl::GetValIdxForPos(float, float) const {
  // Controls with several values answer kNoValIdx here unless they override this to say which slot
  // a point hits.
  return NVals() == 1 ? 0 : kNoValIdx;
}

void IControl::SetDirty(bool triggerAction, int valIdx) {
  // Every slot is clamped, not only valIdx. For example, 1.3 becomes 1.0 and -0.2 becomes 0.0.
  for (Val& v : vals) v.value = std::clamp(v.value, 0.0, 1.0);
  dirty = true;
  if (!triggerAction) return;
  IEditorDelegate* dlg = GetDelegate();
  for (int i = 0; i < NVals(); ++i) {
    if (valIdx != kNoValIdx && i != valIdx) continue;
    const int paramIdx = GetParamIdx(i);
    if (paramIdx < 0 || dlg == nullptr) continue;
    // During a mouse hold, a parameter gesture is begun before the value goes out.
    if (IsHeld()) graphics->BeginParamGesture(paramIdx);
    dlg->SendParameterValueFromUI(paramIdx, GetValue(i));
    // Peers get the value through SetValueFromDelegate, so they redraw without sending it again.
    graphics->UpdatePeerControls(this, i);
  }
  // The action runs once per call, even when no slot is bound.
  if (actionFunction) actionFunction(this);
}

void IControl::SetDisabled(bool disable) {
  disabled = disable;
  // Disabled controls draw at a quarter weight. SetDirty(false) redraws without sending any
  // values.
  blend.weight = disable ? 0.25f : 1.0f;
  SetDirty(false);
}

void IControl::SetRECT(const IRect& bounds) {
  // What it covered before must be drawn again too.
  MarkRegionDirty(rect);
  rect = bounds;
  dirty = true;
}

void IControl::SetTargetRECT(const IRect& bounds) {
  targetRect = bounds;
}

void IControl::SetTargetAndDrawRECTs(const IRect& bounds) {
  SetRECT(bounds);
  SetTargetRECT(bounds);
}

void IControl::PromptUserInput(int valIdx) {
  PromptUserInput(rect, valIdx);
}

void IControl::PromptUserInput(const IRect& bounds, int valIdx) {
  // Prompting is off by default, and an unattached control has nowhere to prompt.
  if (promptDisabled || graphics == nullptr) return;
  graphics->PromptUserInput(*this, bounds, valIdx);
}

bool IControl::IsHeld() const {
  // Held means the editor's captured control is this one.
  return graphics != nullptr && graphics->GetCapturedControl() == this;
}

IEditorDelegate* IControl::GetDelegate() const {
  return graphics != nullptr ? &graphics->GetDelegate() : nullptr;
}

void IControl::MarkRegionDirty(const IRect& region) const {
  if (graphics != nullptr) graphics->MarkRegionDirty(region);
}
