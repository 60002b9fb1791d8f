#pragma once

#include "framework/graphics/TextStyle.h"

#include <string>

class IControl;
class IParam;

// How the knobs' value boxes and the value fields write their value.

// The parameter's display text of its current value, followed by a blank and
// the unit label when showUnit is set and the parameter has a unit.
std::string ValueDisplayText(const IParam& param, bool showUnit);

// The control's text style as its value is drawn: the text of a disabled
// control at half its alpha.
TextStyle ValueTextStyle(const IControl& control);
