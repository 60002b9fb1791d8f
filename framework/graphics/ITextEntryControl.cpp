/*
 * Edits one UTF-8 string in place, keeping the caret as a byte offset that the helpers move over
 * whole characters by skipping bytes of the form 10xxxxxx. Open fills the state and selects
 * everything. OnKeyDown and OnMouseDown edit the string and mark the box dirty through Changed.
 * Commit and Cancel clear owner, which is what IsOpen tests.
 */
#include "framework/graphics/ITextEntryControl.h"

#include "framework/graphics/IGraphics.h"

#include <algorithm>
#include <cstring>

namespace {

// Example: é is 0xC3 0xA9; only 0xA9 has the top bits 10, so the pair counts as one character.
bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Counts only lead bytes, so "aé" is three bytes but two characters.
size_t CountCharacters(const std::string& s) {
  size_t n = 0;
  for (char c : s)
    if (!IsContinuationByte(c)) ++n;
  return n;
}

// Steps back over continuation bytes to the lead byte; at 0 it stays at 0.
size_t PreviousCharacter(const std::string& s, size_t pos) {
  if (pos == 0) return 0;
  do --pos;
  while (pos > 0 && IsContinuationByte(s[pos]));
  return pos;
}

// At or past the end it returns the size, so the caret never leaves the string.
size_t NextCharacter(const std::string& s, size_t pos) {
  if (pos >= s.size()) return s.size();
  do ++pos;
  while (pos < s.size() && IsContinuationByte(s[pos]));
  return pos;
}

const IColor kSelection{255, 170, 205, 255};

} // namespace

ITextEntryControl::ITextEntryControl() : IControl(IRect()) {}

void ITextEntryControl::Open(IControl& entryOwner, const TextStyle& style, const IRect& bounds,
                             const std::string& initialText, int length, int valIdx) {
  owner = &entryOwner;
  ownerValIdx = valIdx;
  maxLength = length;
  SetText(style);
  SetTargetAndDrawRECTs(bounds);
  entry = initialText;
  caret = entry.size();
  // Typing replaces what the entry opened with.
  allSelected = !entry.empty();
  Changed();
  if (IGraphics* ui = GetUI()) ui->OverlayChanged();
}

void ITextEntryControl::Close() {
  owner = nullptr;
  Changed();
  if (IGraphics* ui = GetUI()) ui->OverlayChanged();
}

void ITextEntryControl::Commit() {
  if (!IsOpen()) return;
  IControl* entryOwner = owner;
  const int valIdx = ownerValIdx;
  const std::string text = entry;
  // Owner, index and text are copied first because Close clears owner and the owner may reopen the
  // entry from its callback.
  Close();
  entryOwner->OnTextEntryCompletion(text.c_str(), valIdx);
}

void ITextEntryControl::Cancel() {
  if (IsOpen()) Close();
}

void ITextEntryControl::Changed() {
  if (IGraphics* ui = GetUI()) ui->MarkRegionDirty(GetRECT());
}

void ITextEntryControl::Insert(const char* utf8) {
  if (allSelected) {
    entry.clear();
    caret = 0;
    allSelected = false;
  }
  // The limit counts characters, not bytes, and maxLength 0 or less means no limit. Clearing the
  // selection before the check lets typing replace a full entry.
  if (maxLength > 0 && CountCharacters(entry) >= static_cast<size_t>(maxLength)) return;
  const size_t n = std::strlen(utf8);
  entry.insert(caret, utf8, n);
  caret += n;
}

void ITextEntryControl::OnMouseDown(float, float, const MouseModifiers&) {
  // A click inside ends the selection; the caret goes to the end.
  allSelected = false;
  caret = entry.size();
  Changed();
}

bool ITextEntryControl::OnKeyDown(float, float, const IKeyPress& key) {
  if (!IsOpen()) return false;
  switch (key.key) {
  case KeyCode::Enter:
    Commit();
    return true;
  case KeyCode::Escape:
    Cancel();
    return true;
  case KeyCode::Backspace:
    if (allSelected) {
      entry.clear();
      caret = 0;
    } else if (caret > 0) {
      const size_t start = PreviousCharacter(entry, caret);
      entry.erase(start, caret - start);
      caret = start;
    }
    break;
  case KeyCode::Delete:
    if (allSelected) {
      entry.clear();
      caret = 0;
    } else if (caret < entry.size()) {
      entry.erase(caret, NextCharacter(entry, caret) - caret);
    }
    break;
  case KeyCode::Left:
    // With everything selected, Left goes to the start and Right to the end, and the selection
    // then ends.
    caret = allSelected ? 0 : PreviousCharacter(entry, caret);
    break;
  case KeyCode::Right:
    caret = allSelected ? entry.size() : NextCharacter(entry, caret);
    break;
  case KeyCode::Home:
    caret = 0;
    break;
  case KeyCode::End:
    caret = entry.size();
    break;
  default: {
    // A typed character; control characters and Ctrl combinations type nothing.
    const unsigned char first = static_cast<unsigned char>(key.utf8[0]);
    // This branch returns before the shared clearing below, so Insert alone decides whether the
    // selection is replaced.
    if (first >= 0x20 && first != 0x7f && !key.C) Insert(key.utf8);
    Changed();
    return true;
  }
  }
  // Any editing or moving key ends the selection.
  allSelected = false;
  Changed();
  return true;
}

void ITextEntryControl::Draw(IGraphics& g) {
  if (!IsOpen()) return;
  const IRect& r = GetRECT();
  TextStyle style = GetText();
  style.color = style.entryFGColor;
  style.valign = TextVAlign::Middle; // the line sits in the middle of the box
  g.FillRect(style.entryBGColor, r);

  // Where the text starts, as DrawText places it.
  const float textWidth = g.MeasureText(style, entry).W();
  // The height comes from an empty measurement, so the caret and selection keep their height even
  // when the entry is empty.
  const float lineHeight = g.MeasureText(style, "").H();
  float x = r.L;
  if (style.align == TextAlign::Center) x = r.MW() - textWidth / 2.0f;
  if (style.align == TextAlign::Far) x = r.R - textWidth;
  const float top = r.MH() - lineHeight / 2.0f;
  if (allSelected) g.FillRect(kSelection, {x, top, x + textWidth, top + lineHeight});
  g.DrawText(style, entry, r);
  if (!allSelected) {
    // The prefix ends at the caret, which always lies on a character boundary, so the measured
    // width is of whole characters.
    const float caretX = x + g.MeasureText(style, entry.substr(0, caret)).W();
    g.DrawLine(style.entryFGColor, caretX, top, caretX, top + lineHeight);
  }
}
