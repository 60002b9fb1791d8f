#pragma once

#include <cstdint>

// The editor's rectangle a plug-in hands out for kEffEditGetRect, in pixels.
struct VstEditorRect {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
};
static_assert(sizeof(VstEditorRect) == 8);
