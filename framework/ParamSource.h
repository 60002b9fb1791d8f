#pragma once

// Where a parameter change comes from, as the framework reports it to
// OnParamChange. The plug-in accepts the first four sources only.
enum ParamSource : int {
  kReset = 0,
  kHost = 1,
  kPresetRecall = 2,
  kUI = 3,
  kDelegate = 4,
  kRecompile = 5,
  kUnknown = 6,
  kNumParamSources = 7
};

// The framework's text for each source ("Reset", "Host", ...).
inline const char* ParamSourceText(int source) {
  static const char* const texts[kNumParamSources] = {
      "Reset", "Host", "Preset", "UI", "Editor Delegate", "Recompile", "Unknown"};
  return (source >= 0 && source < kNumParamSources) ? texts[source] : "Unknown";
}
