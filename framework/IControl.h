#pragma once

#include "framework/MouseModifiers.h"

#include <vector>

class IGraphics;

// Base of every editor control: normalised value(s), the parameter it is
// bound to, an optional tag, and the disabled and dirty states.
class IControl {
public:
  explicit IControl(int paramIdx = -1) : paramIdx(paramIdx) {}
  virtual ~IControl() = default;

  int GetParamIdx() const { return paramIdx; }
  void SetParamIdx(int idx) { paramIdx = idx; }
  int GetTag() const { return tag; }
  void SetTag(int newTag) { tag = newTag; }

  double GetValue() const { return value; }
  virtual void SetValue(double normalized) { value = normalized; }
  // A value pushed from the plug-in side (host automation, presets).
  virtual void SetValueFromDelegate(double normalized) { SetValue(normalized); }

  bool IsDisabled() const { return disabled; }
  virtual void SetDisabled(bool state) { disabled = state; }

  bool IsDirty() const { return dirty; }
  // Requests a redraw; with triggerAction the control's action would run too.
  virtual void SetDirty(bool triggerAction = true) {
    dirty = true;
    actionTriggered = actionTriggered || triggerAction;
  }
  void ClearDirty() { dirty = false; }
  bool ActionTriggered() const { return actionTriggered; }

  // The modifiers of the click in progress on this control, from its mouse-down
  // until its mouse-up; null when no click is in progress or the control does
  // not keep them. Read on the editor's thread only.
  virtual const MouseModifiers* GetClickModifiers() const { return nullptr; }

  void SetGraphics(IGraphics* owner) { graphics = owner; }
  IGraphics* GetUI() const { return graphics; }

private:
  int paramIdx;
  int tag = -1;
  double value = 0.0;
  bool disabled = false;
  bool dirty = false;
  bool actionTriggered = false;
  IGraphics* graphics = nullptr;
};

// The in-editor popup menu. State 0 is at rest; a positive state means a menu
// is open or animating.
class IPopupMenuControl : public IControl {
public:
  int GetState() const { return state; }
  void SetState(int newState) { state = newState; }

private:
  int state = 0;
};
