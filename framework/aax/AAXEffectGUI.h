#pragma once

#include "framework/aax/AAXResult.h"

class AAX_CIPlugParameters;

// The GUI object of an effect instance: the object the effect-GUI factory
// callback returns. The host binds it to the instance's parameters part, tells
// it of parameter changes, opens and closes the editor through it and wakes it
// periodically. The host deletes it through this interface, before it deletes
// the instance it is bound to.
class AAXEffectGUI {
public:
  virtual ~AAXEffectGUI() = default;

  virtual AAXResult Initialize(AAX_CIPlugParameters* effect) = 0;
  // The host's notification that a parameter's value changed.
  virtual AAXResult ParameterUpdated(const char* identifier) = 0;
  // Opens the editor inside the host's window, and closes it.
  virtual AAXResult CreateViewContents(void* parentWindow) = 0;
  virtual AAXResult DeleteViewContents() = 0;
  // The host's periodic idle call.
  virtual AAXResult TimerWakeup() = 0;
};
