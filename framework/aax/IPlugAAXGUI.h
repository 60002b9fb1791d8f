#pragma once

#include "framework/aax/AAXEffectGUI.h"

class IPlugAAX;

// The framework's GUI object for an AAX effect: it passes the host's
// parameter-updated notifications to the instance, opens and closes the
// instance's editor and pumps the instance's idle timer on the host's wake-ups.
class IPlugAAXGUI : public AAXEffectGUI {
public:
  IPlugAAXGUI();
  ~IPlugAAXGUI() override;
  IPlugAAXGUI(const IPlugAAXGUI&) = delete;
  IPlugAAXGUI& operator=(const IPlugAAXGUI&) = delete;

  // Refused with AAX_ERROR_NULL_OBJECT unless the effect is a framework instance.
  AAXResult Initialize(AAX_CIPlugParameters* effect) override;
  AAXResult ParameterUpdated(const char* identifier) override;
  // AAX_ERROR_NO_EDITOR when the instance has no editor to open.
  AAXResult CreateViewContents(void* parentWindow) override;
  AAXResult DeleteViewContents() override;
  AAXResult TimerWakeup() override;

private:
  IPlugAAX* plug = nullptr;
  bool viewOpen = false;
};

// The framework's effect-GUI factory callback.
AAXEffectGUI* CreateAAXEffectGUI();
