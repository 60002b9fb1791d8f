#pragma once

#include "framework/graphics/IColor.h"

#include <cstring>

enum class TextAlign : int { Near = 0, Center = 1, Far = 2 };
enum class TextVAlign : int { Top = 0, Middle = 1, Bottom = 2 };

// The framework's default font key: the editor's own texts (popup menus,
// tooltips, message boxes) use it.
inline constexpr const char* kDefaultFontKey = "Roboto-Regular";

// How a text is drawn: the font (a key under which a font was loaded), its
// size in editor units, its colour, the colours of a text entry opened in this
// style, the angle in degrees and the alignment within the text's rectangle.
struct TextStyle {
  static constexpr int kFontKeySize = 64;

  char font[kFontKeySize] = {};
  float size = 14.0f;
  IColor color = kColorBlack;
  IColor entryBGColor = kColorWhite;
  IColor entryFGColor = kColorBlack;
  float angle = 0.0f;
  TextAlign align = TextAlign::Center;
  TextVAlign valign = TextVAlign::Middle;

  TextStyle() { SetFont(kDefaultFontKey); }
  TextStyle(float textSize, const IColor& textColor, const char* fontKey = kDefaultFontKey,
            TextAlign alignment = TextAlign::Center, TextVAlign vAlignment = TextVAlign::Middle,
            float textAngle = 0.0f, const IColor& entryBG = kColorWhite,
            const IColor& entryFG = kColorBlack)
      : size(textSize), color(textColor), entryBGColor(entryBG), entryFGColor(entryFG),
        angle(textAngle), align(alignment), valign(vAlignment) {
    SetFont(fontKey);
  }

  // Keys longer than 63 bytes are cut.
  void SetFont(const char* fontKey) {
    std::memset(font, 0, sizeof(font));
    if (fontKey != nullptr) std::strncpy(font, fontKey, kFontKeySize - 1);
  }
};

// The framework's default text style, and its label style (the popup menus').
inline const TextStyle kDefaultTextStyle{};
inline const TextStyle kLabelTextStyle{19.0f, kColorBlack, kDefaultFontKey, TextAlign::Center,
                                       TextVAlign::Top};
