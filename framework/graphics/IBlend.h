#pragma once

// How strongly a drawing covers what is below it: 1 opaque, 0 invisible.
// Disabled controls draw with 0.25.
struct IBlend {
  float weight = 1.0f;
};
