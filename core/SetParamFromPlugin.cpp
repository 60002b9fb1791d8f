#include "core/EditorThreadAccess.h"
#include "core/VANTOnogpu.h"

// The plug-in sets one of its own parameters (a corrected crossover, a switch
// cleared by a Shift-click, "GUI Scale" from a scale action): the parameter
// takes the value and the host is told, without running OnParamChange again,
// and the bound controls show it. A value the parameter already has changes
// nothing.

void VANTOnogpu::SetParamFromPlugin(int paramIdx, double value, bool normalized) {
  IParam* param = GetParam(paramIdx);
  if (!param) return;
  if (normalized) {
    if (param->NormalizeValue(param->Value()) == value) return;
    SetParameterFromEditor(paramIdx, value, false);
  } else {
    if (param->Value() == value) return;
    SetParameterFromEditor(paramIdx, param->NormalizeValue(value), false);
  }
  PushParamToEditor(*this, paramIdx, value, normalized);
}

void VANTOnogpu::SetParamFromPlugin(int paramIdx, int value) {
  IParam* param = GetParam(paramIdx);
  if (!param) return;
  if (static_cast<int>(param->Value()) == value) return;
  SetParamFromPlugin(paramIdx, static_cast<double>(value), false);
}
