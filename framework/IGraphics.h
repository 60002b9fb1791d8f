#pragma once

#include "framework/IControl.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class IEditorDelegate;

// The editor's drawing context and control list. This stand-in keeps the
// editor's state (controls, scale, size, tooltips) so that the plug-in's editor
// logic runs and can be tested without a window system.
class IGraphics {
public:
  IGraphics(IEditorDelegate& delegate, int width, int height, int fps, float scale);
  virtual ~IGraphics();

  IEditorDelegate& GetDelegate() { return delegate; }

  // Takes ownership; returns the control.
  IControl* AttachControl(IControl* control, int tag = -1);
  int NControls() const { return static_cast<int>(controls.size()); }
  IControl* GetControl(int index) const;
  // Throws std::out_of_range when no control carries the tag.
  IControl* GetControlWithTag(int tag) const;
  void ForControlWithParam(int paramIdx, const std::function<void(IControl&)>& func);
  void RemoveAllControls();

  void EnableTooltips(bool enable) { tooltips = enable; }
  bool TooltipsEnabled() const { return tooltips; }

  float GetDrawScale() const { return drawScale; }
  int Width() const { return width; }
  int Height() const { return height; }
  int FPS() const { return fps; }
  // Resizes the editor to a design size at a draw scale, within the limits.
  virtual void Resize(int newWidth, int newHeight, float newScale);
  void SetSizeLimits(int minW, int maxW, int minH, int maxH);
  void SetScaleLimits(float minScale, float maxScale);

  void AttachPopupMenuControl(IPopupMenuControl* control);
  IPopupMenuControl* GetPopupMenuControl() const { return popupMenu.get(); }

  // A message box with an OK button; this stand-in records the last one shown.
  virtual void ShowMessageBox(const std::string& text, const std::string& caption, int type);
  const std::string& LastMessageText() const { return lastMessageText; }
  const std::string& LastMessageCaption() const { return lastMessageCaption; }
  int ResizeCount() const { return resizeCount; }

private:
  IEditorDelegate& delegate;
  std::vector<std::unique_ptr<IControl>> controls;
  std::unique_ptr<IPopupMenuControl> popupMenu;
  int width;
  int height;
  int fps;
  float drawScale;
  int minWidth = 0, maxWidth = 1 << 16, minHeight = 0, maxHeight = 1 << 16;
  float minScale = 0.01f, maxScale = 100.0f;
  bool tooltips = true;
  int resizeCount = 0;
  std::string lastMessageText;
  std::string lastMessageCaption;
};
