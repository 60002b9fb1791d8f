#pragma once

#include "framework/graphics/MouseModifiers.h"

// The mouse conventions of the editor's knobs and value fields, which follow
// the habits of each deliverable's hosts: Pro Tools users reset with Alt and
// drag finely with Ctrl, VST users reset with Ctrl and drag finely with Shift.

// A click with this modifier resets the parameter to its default; a drag with
// it changes nothing.
bool IsResetModifier(const MouseModifiers& mod);

// A drag with this modifier is ten times finer.
bool IsFineModifier(const MouseModifiers& mod);

// How far one wheel notch moves a continuous parameter's normalised value.
double WheelStep(const MouseModifiers& mod);
