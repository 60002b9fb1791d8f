#pragma once

#include "framework/graphics/IBlend.h"
#include "framework/graphics/IKeyPress.h"
#include "framework/graphics/IRect.h"
#include "framework/graphics/MouseModifiers.h"
#include "framework/graphics/TextStyle.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class IEditorDelegate;
class IGraphics;
class IParam;
class IPopupMenu;

inline constexpr int kNoParameter = -1;
inline constexpr int kNoValIdx = -1;

// Base of every editor control: its rectangle (where it draws) and target
// rectangle (where it takes the mouse), its normalised value(s), each bound to
// a parameter or to none, tag and group, tooltip, text style, the disabled
// state with its blend, and the dirty flag that asks for a redraw.
//
// The framework behaviour the controls rely on lives here: SetDirty with the
// action sends every bound parameter's value to the plug-in and makes other
// controls of that parameter follow; values pushed from the plug-in side are
// taken unless the mouse holds the control; prompting for input opens the
// editor's menu of display texts or its text entry. Editor thread only.
class IControl {
public:
  using ActionFunction = std::function<void(IControl*)>;

  explicit IControl(const IRect& bounds, int paramIdx = kNoParameter,
                    ActionFunction action = nullptr);
  // A control with one value per listed parameter.
  IControl(const IRect& bounds, std::initializer_list<int> params, ActionFunction action = nullptr);
  virtual ~IControl() = default;
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  // --- Events, in editor coordinates. A double click arrives as its own
  // event (after the first click's down and up); by default it acts as a
  // second click.
  virtual void OnMouseDown(float x, float y, const MouseModifiers& mod);
  virtual void OnMouseUp(float x, float y, const MouseModifiers& mod);
  virtual void OnMouseDrag(float x, float y, float dX, float dY, const MouseModifiers& mod);
  virtual void OnMouseDblClick(float x, float y, const MouseModifiers& mod);
  // One event per wheel notch: d is +1 (away from the user) or -1.
  virtual void OnMouseWheel(float x, float y, const MouseModifiers& mod, float d);
  // With mouse-over tracking on: every move over the control, and leaving it.
  virtual void OnMouseOver(float x, float y, const MouseModifiers& mod);
  virtual void OnMouseOut();
  // Keys while the mouse is over the control; true when taken.
  virtual bool OnKeyDown(float x, float y, const IKeyPress& key);
  virtual bool OnKeyUp(float x, float y, const IKeyPress& key);

  // Called when attached (init, resize, rescale, then attached), when the
  // editor's size changes (resize) and when its draw scale changes (rescale).
  virtual void OnInit() {}
  virtual void OnResize() {}
  virtual void OnRescale() {}
  virtual void OnAttached() {}

  // The answer to a menu the control opened: the menu (or submenu) in which
  // an item was chosen, with the chosen position recorded in it, or null when
  // the menu closed without a choice. By default a chosen display text becomes
  // the value.
  virtual void OnPopupMenuSelection(IPopupMenu* menu, int valIdx);
  // The confirmed text of a text entry the control opened. By default a text
  // that the parameter can read becomes the value; any other changes nothing.
  virtual void OnTextEntryCompletion(const char* text, int valIdx);

  virtual void Draw(IGraphics& g);

  // --- Values (normalised 0..1) and parameters.
  int NVals() const { return static_cast<int>(vals.size()); }
  double GetValue(int valIdx = 0) const;
  virtual void SetValue(double value, int valIdx = 0);
  // A value pushed from the plug-in side (host, preset, the plug-in's own
  // links): taken, with a redraw, when it differs and the mouse does not hold
  // the control.
  virtual void SetValueFromDelegate(double value, int valIdx = 0);
  // A value the user entered (menu, text entry): when it differs it is set
  // and sent like a drag; the control is redrawn either way.
  virtual void SetValueFromUserInput(double value, int valIdx = 0);
  // Every value index bound to a parameter (or just valIdx) takes the
  // parameter's default and is sent.
  void SetValueToDefault(int valIdx = kNoValIdx);
  int GetParamIdx(int valIdx = 0) const;
  void SetParamIdx(int paramIdx, int valIdx = 0);
  // The parameter bound to a value index, or null.
  const IParam* GetParam(int valIdx = 0) const;
  // The value index under a point (0 for one-value controls).
  virtual int GetValIdxForPos(float x, float y) const;

  // Clamps the values to 0..1 and asks for a redraw. With the action (for
  // valIdx, or every value index with kNoValIdx), each bound parameter's value
  // goes to the plug-in side, the other controls of that parameter follow, and
  // the action function runs.
  virtual void SetDirty(bool triggerAction = true, int valIdx = kNoValIdx);
  bool IsDirty() const { return dirty; }
  void ClearDirty() { dirty = false; }
  void SetActionFunction(ActionFunction action) { actionFunction = std::move(action); }

  // --- Disabled state: drawn with the blend weight 0.25, ignores the mouse.
  virtual void SetDisabled(bool disable);
  bool IsDisabled() const { return disabled; }
  const IBlend& GetBlend() const { return blend; }

  // --- Geometry.
  const IRect& GetRECT() const { return rect; }
  void SetRECT(const IRect& bounds);
  const IRect& GetTargetRECT() const { return targetRect; }
  void SetTargetRECT(const IRect& bounds);
  void SetTargetAndDrawRECTs(const IRect& bounds);
  bool IsHit(float x, float y) const { return targetRect.Contains(x, y); }

  // --- Identity and texts.
  int GetTag() const { return tag; }
  void SetTag(int newTag) { tag = newTag; }
  const std::string& GetGroup() const { return group; }
  void SetGroup(const char* name) { group = name != nullptr ? name : ""; }
  const std::string& GetTooltip() const { return tooltip; }
  void SetTooltip(const char* text) { tooltip = text != nullptr ? text : ""; }
  const TextStyle& GetText() const { return text; }
  void SetText(const TextStyle& style) { text = style; }
  // The most characters a text entry opened by this control takes.
  int GetTextEntryLength() const { return textEntryLength; }
  void SetTextEntryLength(int length) { textEntryLength = length; }
  // While set, PromptUserInput does nothing (the default).
  bool IsPromptDisabled() const { return promptDisabled; }
  void SetPromptDisabled(bool state) { promptDisabled = state; }

  // Asks the user for a value over a rectangle (the control's by default): a
  // menu of the display texts for a list parameter, a text entry for any
  // other, prefilled with the current value as a number.
  void PromptUserInput(int valIdx = 0);
  void PromptUserInput(const IRect& bounds, int valIdx = 0);

  // Set by the editor between mouse over and mouse out.
  bool GetMouseIsOver() const { return mouseIsOver; }
  void SetMouseIsOver(bool over) { mouseIsOver = over; }
  // True while the mouse holds the control (from its mouse down to mouse up).
  bool IsHeld() const;

  void SetGraphics(IGraphics* owner) { graphics = owner; }
  IGraphics* GetUI() const { return graphics; }
  IEditorDelegate* GetDelegate() const;

protected:
  IBlend blend;
  bool disabled = false;

private:
  struct Val {
    int paramIdx;
    double value;
  };
  void MarkRegionDirty(const IRect& region) const;

  IRect rect;
  IRect targetRect;
  std::vector<Val> vals;
  ActionFunction actionFunction;
  int tag = -1;
  std::string group;
  std::string tooltip;
  TextStyle text;
  int textEntryLength = 7;
  bool promptDisabled = true;
  bool dirty = true;
  bool mouseIsOver = false;
  IGraphics* graphics = nullptr;
};
