#pragma once

#include <string>

class IParam;

// Typed values for a parameter: what a text entry shows and what it reads.

// Whether the editor asks for this parameter with a menu of its display texts
// (a choice or a switch with texts) rather than a text entry.
bool IsListParam(const IParam& param);

// The text a text entry opens with: the current value as a number, without
// display texts and without the unit.
std::string EntryTextOf(const IParam& param);

// A typed text is read by ReadParamValueText (framework/ParamValueText.h), as
// the hosts' texts are.
