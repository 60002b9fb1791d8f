#pragma once

#include "framework/graphics/IControl.h"

#include <functional>
#include <string>
#include <vector>

// The editor's message box: a panel over the dimmed controls with a caption,
// the text (its lines, long ones wrapped) and an OK button. While it shows it
// takes every event; OK, Enter, Escape or Space close it and call the
// completion. It never waits: the host's thread goes on running.
class IMessageBoxControl : public IControl {
public:
  IMessageBoxControl();

  bool IsShowing() const { return showing; }
  void Show(const std::string& text, const std::string& caption,
            std::function<void(int)> completion);
  // Closes as if OK was pressed.
  void Close();
  // Closes without calling the completion (the editor is going away).
  void Abandon();

  IRect GetPanelRect();
  IRect GetButtonRect();

  void OnMouseDown(float x, float y, const MouseModifiers& mod) override;
  void OnMouseUp(float x, float y, const MouseModifiers& mod) override;
  void OnMouseOver(float x, float y, const MouseModifiers& mod) override;
  bool OnKeyDown(float x, float y, const IKeyPress& key) override;
  void OnResize() override;
  void Draw(IGraphics& g) override;

private:
  void Layout();

  bool showing = false;
  std::string text;
  std::string caption;
  std::function<void(int)> completion;
  bool buttonHovered = false;
  bool buttonPressed = false;

  // Layout, made when shown and when the editor's size changes.
  bool laidOut = false;
  std::vector<std::string> lines;
  float textSize = 13.0f;
  float lineHeight = 0.0f;
  IRect panel;
  IRect captionRect;
  IRect textRect;
  IRect button;
};
