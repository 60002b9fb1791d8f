// A mock editor for judging the artwork before the real editor exists: the
// background with a frame of each control's strip at its place, the value
// texts where the editor writes them, and disabled controls faded the way the
// editor fades them, scaled from the stored 2x art.
#pragma once

#include "tools/artwork/Canvas.h"

#include <filesystem>

namespace artwork {

struct MockState {
  bool bypass = false;
  int processingMode = 0; // 0..5
  double crossoverHz[4] = {200, 700, 2500, 8000};
  int filterSlope = 0;
  bool mute[5] = {};
  bool solo[5] = {};
  int monitorMode = 0; // 0: none lit, 1..4: L, R, M, S
  bool dim = false;
  double dimDb = -18.0;
  double volumeDb = 0.0;
  bool volumeHovered = false;
  int placement = 0; // Off, Center, Left, Right
  int route[5] = {};
  bool swap = false;
  bool sideChain = false;
  bool sideChainMonitor = false;
  bool menuHovered = false;
  bool updateHovered = false;
  bool resizerActive = false;
};

// Everything at its default: all keys dark, knobs at their defaults.
MockState DefaultState();
// A session in use: several mutes and solos lit, MultiChannel routing, side chain on.
MockState BusyState();

Surface RenderMockEditor(const MockState& state, double scale);

// Every frame of every strip on one sheet at the given scale, for looking at the strips.
Surface RenderStripSheet(double scale);

// Writes editor-default-<scale>.png and editor-busy-<scale>.png for the scales
// 0.5, 1.0, 2.0 and 3.0, and strips-<scale>.png for 1.0 and 2.0.
void WritePreviews(const std::filesystem::path& folder);

} // namespace artwork
