/*
 * Chooses the reset, fine-drag and wheel-step modifiers at compile time, with one set for AAX
 * builds and another for all others.
 */
#include "editor/controls/MouseConventions.h"

#include "core/BuildConfig.h"

#if defined(VANTO_BUILD_AAX)

bool IsResetModifier(const MouseModifiers& mod) {
  return mod.A;
}

bool IsFineModifier(const MouseModifiers& mod) {
  return mod.C;
}

double WheelStep(const MouseModifiers& mod) {
  // In AAX builds Shift does not change the wheel step; only Ctrl does.
  return mod.C ? 0.1 : 0.01;
}

#else

bool IsResetModifier(const MouseModifiers& mod) {
  return mod.C;
}

bool IsFineModifier(const MouseModifiers& mod) {
  return mod.S;
}

double WheelStep(const MouseModifiers& mod) {
  // Ctrl wins over Shift.
  if (mod.C) return 0.1;
  return mod.S ? 0.001 : 0.01;
}

#endif
