/*
 * Draws and runs a modal message box. Show stores the text, caption and completion and marks the
 * whole editor dirty. Layout runs lazily from Draw and from the hit tests, and computes the panel,
 * caption, text and button rectangles, shrinking the text until the panel fits. The mouse and key
 * handlers track the button and call Close, which hides the box through Abandon and then hands the
 * completion the OK result.
 */
#include "framework/graphics/IMessageBoxControl.h"

#include "framework/graphics/IGraphics.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMargin = 16.0f;  // between the panel and the editor's edges
constexpr float kPadding = 16.0f; // inside the panel
constexpr float kMinWidth = 240.0f;
constexpr float kButtonWidth = 80.0f;
constexpr float kButtonHeight = 26.0f;
constexpr float kCaptionSize = 16.0f;
constexpr float kTextSize = 13.0f;
constexpr float kMinTextSize = 7.0f;
constexpr float kLineSpacing = 1.2f;

const IColor kShade{150, 0, 0, 0};
const IColor kPanel{255, 242, 242, 242};
const IColor kPanelBorder{255, 110, 110, 110};
const IColor kCaptionBar{255, 222, 222, 222};
const IColor kText{255, 25, 25, 25};
const IColor kButton{255, 228, 228, 228};
const IColor kButtonHover{255, 200, 218, 242};
const IColor kButtonBorder{255, 110, 110, 110};

TextStyle Style(float size) {
  return TextStyle(size, kText, kDefaultFontKey, TextAlign::Near, TextVAlign::Top);
}

// Splits a text into its lines (a final newline ends the last line) and wraps
// lines wider than maxWidth at spaces; a word wider than that stays whole.
std::vector<std::string> WrapLines(IGraphics& g, const TextStyle& style, const std::string& text,
                                   float maxWidth) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // Cuts at the last space whose prefix fits. For "aaa bbb ccc" where only "aaa bbb" fits, rfind
    // first finds the space before "ccc"; that prefix fits, so "aaa bbb" is pushed and "ccc" is
    // left to measure.
    while (g.MeasureText(style, line).W() > maxWidth) {
      size_t cut = line.rfind(' ');
      while (cut != std::string::npos && cut > 0 &&
             g.MeasureText(style, line.substr(0, cut)).W() > maxWidth)
        cut = line.rfind(' ', cut - 1);
      // With no space, or only a leading one, the line is kept whole even when too wide; the break
      // also ends a loop that could not shrink the line any further.
      if (cut == std::string::npos || cut == 0) break;
      lines.push_back(line.substr(0, cut));
      line.erase(0, cut + 1);
    }
    lines.push_back(line);
    // end + 1 skips the newline; when no newline remains it passes the text's size and ends the
    // loop, so a final newline adds no empty line, and empty text gives no lines.
    start = end + 1;
  }
  return lines;
}

} // namespace

IMessageBoxControl::IMessageBoxControl() : IControl(IRect()) {}

void IMessageBoxControl::Show(const std::string& boxText, const std::string& boxCaption,
                              std::function<void(int)> done) {
  text = boxText;
  caption = boxCaption;
  completion = std::move(done);
  showing = true;
  buttonHovered = false;
  buttonPressed = false;
  laidOut = false;
  if (IGraphics* ui = GetUI()) {
    ui->MarkRegionDirty(ui->GetBounds());
    ui->OverlayChanged();
  }
}

void IMessageBoxControl::Close() {
  if (!showing) return;
  // The completion is moved out before Abandon clears it, so it still runs once, after the box is
  // hidden; a completion that calls Show again opens a fresh box.
  std::function<void(int)> done = std::move(completion);
  Abandon();
  if (done) done(IGraphics::kMessageBoxOK);
}

void IMessageBoxControl::Abandon() {
  if (!showing) return;
  showing = false;
  completion = nullptr;
  if (IGraphics* ui = GetUI()) {
    ui->MarkRegionDirty(ui->GetBounds());
    ui->OverlayChanged();
  }
}

IRect IMessageBoxControl::GetPanelRect() {
  Layout();
  return panel;
}

IRect IMessageBoxControl::GetButtonRect() {
  Layout();
  return button;
}

void IMessageBoxControl::OnResize() {
  laidOut = false;
}

void IMessageBoxControl::Layout() {
  IGraphics* ui = GetUI();
  // laidOut keeps the layout to one run per Show or resize; without a UI the flag stays unset, so
  // a later call tries again.
  if (laidOut || ui == nullptr) return;
  laidOut = true;
  const IRect bounds = ui->GetBounds();
  const float maxPanelW = std::max(bounds.W() - 2.0f * kMargin, 1.0f);
  const float maxTextW = std::max(maxPanelW - 2.0f * kPadding, 1.0f);
  const float captionH = std::ceil(ui->MeasureText(Style(kCaptionSize), caption).H()) + 8.0f;

  // The text shrinks until the panel fits into the editor.
  for (textSize = kTextSize;; textSize -= 1.0f) {
    const TextStyle style = Style(textSize);
    lines = WrapLines(*ui, style, text, maxTextW);
    lineHeight = std::ceil(ui->MeasureText(style, "").H() * kLineSpacing);
    const float height = captionH + kPadding + lineHeight * static_cast<float>(lines.size()) +
                         kPadding + kButtonHeight + kPadding;
    if (height <= bounds.H() - 2.0f * kMargin || textSize <= kMinTextSize) break;
  }
  float widest = ui->MeasureText(Style(kCaptionSize), caption).W();
  for (const std::string& line : lines)
    widest = std::max(widest, ui->MeasureText(Style(textSize), line).W());
  // The panel follows the widest line or caption plus padding, widened to kMinWidth and held
  // within the editor less its margins.
  const float panelW = std::clamp(std::ceil(widest) + 2.0f * kPadding, kMinWidth, maxPanelW);
  const float textH = lineHeight * static_cast<float>(lines.size());
  const float panelH = captionH + kPadding + textH + kPadding + kButtonHeight + kPadding;
  const float left = std::round(bounds.MW() - panelW / 2.0f);
  // The top never goes above the editor's top, so a panel taller than the editor runs past the
  // bottom while its caption stays in view.
  const float top = std::round(std::max(bounds.T, bounds.MH() - panelH / 2.0f));
  panel = {left, top, left + panelW, top + panelH};
  captionRect = {left, top, left + panelW, top + captionH};
  textRect = {left + kPadding, captionRect.B + kPadding, panel.R - kPadding,
              captionRect.B + kPadding + textH};
  const float buttonL = std::round(panel.MW() - kButtonWidth / 2.0f);
  button = {buttonL, textRect.B + kPadding, buttonL + kButtonWidth,
            textRect.B + kPadding + kButtonHeight};
}

void IMessageBoxControl::OnMouseDown(float x, float y, const MouseModifiers&) {
  // Records whether the press began on the button; OnMouseUp closes only when both press and
  // release land on it, so sliding off before releasing does not close the box.
  buttonPressed = GetButtonRect().Contains(x, y);
  if (buttonPressed && GetUI() != nullptr) GetUI()->MarkRegionDirty(button);
}

void IMessageBoxControl::OnMouseUp(float x, float y, const MouseModifiers&) {
  const bool pressed = buttonPressed;
  buttonPressed = false;
  if (pressed && GetButtonRect().Contains(x, y)) Close();
}

void IMessageBoxControl::OnMouseOver(float x, float y, const MouseModifiers&) {
  const bool hovered = GetButtonRect().Contains(x, y);
  if (hovered == buttonHovered) return;
  buttonHovered = hovered;
  if (GetUI() != nullptr) GetUI()->MarkRegionDirty(button);
}

bool IMessageBoxControl::OnKeyDown(float, float, const IKeyPress& key) {
  // Returns true for every key so that none reaches the controls beneath while the box shows.
  if (key.key == KeyCode::Enter || key.key == KeyCode::Escape || key.utf8[0] == ' ') Close();
  return true;
}

void IMessageBoxControl::Draw(IGraphics& g) {
  if (!showing) return;
  Layout();
  // The shade covers the whole editor and dims the controls under the panel.
  g.FillRect(kShade, g.GetBounds());
  g.FillRect(kPanel, panel);
  g.FillRect(kCaptionBar, captionRect);
  g.DrawLine(kPanelBorder, panel.L, captionRect.B - 0.5f, panel.R, captionRect.B - 0.5f);
  g.DrawRect(kPanelBorder, panel);
  TextStyle captionStyle = Style(kCaptionSize);
  captionStyle.align = TextAlign::Center;
  captionStyle.valign = TextVAlign::Middle;
  g.DrawText(captionStyle, caption, captionRect);

  const TextStyle style = Style(textSize);
  float y = textRect.T;
  for (const std::string& line : lines) {
    g.DrawText(style, line, {textRect.L, y, textRect.R, y + lineHeight});
    y += lineHeight;
  }

  g.FillRoundRect(buttonHovered || buttonPressed ? kButtonHover : kButton, button, 3.0f);
  g.DrawRoundRect(kButtonBorder, button, 3.0f);
  TextStyle buttonStyle = Style(kTextSize);
  buttonStyle.align = TextAlign::Center;
  buttonStyle.valign = TextVAlign::Middle;
  g.DrawText(buttonStyle, "OK", button);
}
