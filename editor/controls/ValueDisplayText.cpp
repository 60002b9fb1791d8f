/*
 * Formats a parameter's current value with an optional unit, and gives a disabled control's text
 * style half its alpha for drawing.
 */
#include "editor/controls/ValueDisplayText.h"

#include "core/IParam.h"
#include "framework/graphics/IControl.h"

std::string ValueDisplayText(const IParam& param, bool showUnit) {
  std::string text;
  param.FormatParamDisplay(param.Value(), false, text);
  const char* unit = param.GetUnitLabel();
  if (showUnit && unit[0] != '\0') {
    text += ' ';
    text += unit;
  }
  return text;
}

TextStyle ValueTextStyle(const IControl& control) {
  TextStyle style = control.GetText();
  // The alpha is halved on a copy, so the control's own style is untouched.
  if (control.IsDisabled()) style.color.A /= 2;
  return style;
}
