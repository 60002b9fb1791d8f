#pragma once

#include <cstdint>

class AAX_CIPlugParameters;
class AAXEffectGUI;

// The procedure numbers under which an effect registers its factory callbacks.
enum AAXProcedureNumber : int32_t {
  kAAXProcEffectParameters = 0, // creates the effect's parameters part (the instance)
  kAAXProcEffectGUI = 1         // creates the effect's GUI object
};

using AAXEffectParametersFactory = AAX_CIPlugParameters* (*)();
using AAXEffectGUIFactory = AAXEffectGUI* (*)();

// One registered factory callback: the procedure number and the callback of
// the kind that number calls for (the other one stays null).
struct AAXProcEntry {
  int32_t procedureNumber = -1;
  AAXEffectParametersFactory createEffectParameters = nullptr;
  AAXEffectGUIFactory createEffectGUI = nullptr;
};
