#include "core/EditorThreadAccess.h"
#include "core/VANTOnogpu.h"

// The plug-in sets one of its own parameters (a corrected crossover, a switch
// cleared by a Shift-click, "GUI Scale" from a scale action): the parameter
// takes the value and the host is told, without running OnParamChange again,
// and the bound controls show it. A value the parameter already has changes
// nothing. Only what answers a person's edit in the editor is told as an edit
// of its own (a gesture a host may record); a correction of a host's value or
// of a restored state is told as the value alone.

void VANTOnogpu::SetParamFromPlugin(int paramIdx, double value, bool normalized,
                                    ParamSource cause) {
  IParam* param = GetParam(paramIdx);
  if (!param) return;
  if (normalized ? param->NormalizeValue(param->Value()) == value : param->Value() == value) return;
  const double normalizedValue = normalized ? value : param->NormalizeValue(value);
  if (cause == kUI)
    SetParameterFromEditor(paramIdx, normalizedValue, false);
  else
    SetParameterFromPlugin(paramIdx, normalizedValue);
  PushParamToEditor(*this, paramIdx, value, normalized);
}

void VANTOnogpu::SetParamFromPlugin(int paramIdx, int value, ParamSource cause) {
  IParam* param = GetParam(paramIdx);
  if (!param) return;
  if (static_cast<int>(param->Value()) == value) return;
  SetParamFromPlugin(paramIdx, static_cast<double>(value), false, cause);
}
