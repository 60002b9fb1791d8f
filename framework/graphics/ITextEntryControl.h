#pragma once

#include "framework/graphics/IControl.h"

#include <string>

// The editor's in-place text entry: a box in a text style's entry colours,
// prefilled and selected, taking at most a given number of characters.
// Typing replaces the selection or inserts at the caret; Backspace, Delete,
// Left, Right, Home and End edit and move; Enter hands the text to the owner's
// OnTextEntryCompletion; Escape or a click elsewhere cancels. Not in the
// control list: the editor gives it keys and clicks while it is open.
class ITextEntryControl : public IControl {
public:
  ITextEntryControl();

  bool IsOpen() const { return owner != nullptr; }
  void Open(IControl& owner, const TextStyle& style, const IRect& bounds, const std::string& text,
            int maxLength, int valIdx);
  // Enter: closes and gives the owner the text.
  void Commit();
  // Escape or a click elsewhere: closes, nothing is sent.
  void Cancel();

  const std::string& GetEntryText() const { return entry; }
  // The caret as a byte offset into the text, and whether all is selected.
  size_t GetCaret() const { return caret; }
  bool AllSelected() const { return allSelected; }

  void OnMouseDown(float x, float y, const MouseModifiers& mod) override;
  bool OnKeyDown(float x, float y, const IKeyPress& key) override;
  void Draw(IGraphics& g) override;

private:
  void Insert(const char* utf8);
  void Close();
  void Changed();

  IControl* owner = nullptr;
  int ownerValIdx = 0;
  std::string entry;
  size_t caret = 0;
  bool allSelected = false;
  int maxLength = 0;
};
