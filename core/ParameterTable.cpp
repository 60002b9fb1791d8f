/*
 * Sets up the table of host parameters: their names, ranges, steps, flags, groups and choice
 * texts. Each default is taken from the mirror or plug-in field that the parameter later feeds, so
 * the table starts at the values the processor and editor already hold. After the table,
 * DefineParameters builds the Init preset and adds the editor-only "Fixed GUI Scale" parameter.
 * ResetMirrorDefaults puts the mirrors back to their construction values, and FixedScaleFactor
 * turns a Fixed GUI Scale choice into a scale.
 */
#include "core/VANTOnogpu.h"

#include "core/ParamShape.h"
#include "state/PresetBuilders.h"

#include <cstdio>
#include <initializer_list>

namespace {

// OnParamChange drops host-sourced changes to parameters that carry this flag.
constexpr int32_t kNotAutomatable = IParam::NotAutomatable;
constexpr int32_t kSnap = IParam::SnapToStep;

// A choice with its display texts attached one by one, as the table lists them.
void DefineChoiceWithTexts(IParam& param, const char* name, int32_t defaultValue, int32_t flags,
                           const char* group, std::initializer_list<const char*> texts) {
  // The number of texts sets the number of choices, so choice values 0 to n-1 each get one text.
  // For example, kRoutes gives five choices, 0 to 4.
  param.DefineChoice(name, defaultValue, static_cast<int32_t>(texts.size()), "", flags, group);
  double value = 0.0;
  for (const char* text : texts) param.SetValueText(value++, text);
}

const std::initializer_list<const char*> kOffOn = {"Off", "On"};
const std::initializer_list<const char*> kRoutes = {"0: 1-2", "1: 3-4", "2: 5-6", "3: 7-8",
                                                    "4: 9-10"};
// These names are used both for groups ("Band LF") and for parameter names ("LF Mute"). Even the
// longest result fits the 32-byte buffers below.
const char* const kBandNames[5] = {"LF", "LMF", "MF", "HMF", "HF"};

} // namespace

void VANTOnogpu::DefineParameters() {
  // The minimum and maximum set here are the scales that ActionMinScale and FixedScaleFactor's
  // choices 0 and 10 return.
  GetParam(kParamGuiScale)
      ->DefineNumber("GUI Scale", guiScale, 0.5, 3.0, 0.01, "", kNotAutomatable, "GUI",
                     ShapeLinear());
  DefineChoiceWithTexts(*GetParam(kParamTooltips), "Toggle Tooltips", tooltipsOn,
                        kNotAutomatable | kSnap, "GUI", kOffOn);
  DefineChoiceWithTexts(*GetParam(kParamBypass), "ByPass Off/On", settings.bypass, kSnap,
                        "Processing", {"Off", "In"});
  DefineChoiceWithTexts(*GetParam(kParamProcessingMode), "Processing Mode", settings.processingMode,
                        kSnap, "Processing",
                        {"Stereo", "Left", "Right", "Mid/Sum", "Side/Diff", "MultiChannel"});

  const char* const crossoverNames[4] = {"XOver1 Freq.", "XOver2 Freq.", "XOver3 Freq.",
                                         "XOver4 Freq."};
  // The mirror defaults 200, 700, 2500 and 8000 Hz are already in rising order with more than 1 Hz
  // between them, as OrderCrossover requires of neighbours.
  for (int k = 0; k < 4; ++k) {
    GetParam(kParamXOver1 + k)
        ->DefineNumber(crossoverNames[k], settings.crossoverHz[k], 10.0, 22000.0, 1.0, "Hz", 0,
                       "Processing", ShapePowCurve(4.0));
  }

  DefineChoiceWithTexts(*GetParam(kParamFilterSlope), "Filter Slope", settings.filterSlope, kSnap,
                        "Processing", {"24 dB/Oct", "48 dB/Oct"});

  // Both buffers are reused by each loop below. Each parameter name is passed to DefineChoice
  // before the next snprintf overwrites the buffer.
  char name[32];
  char group[32];
  for (int band = 0; band < 5; ++band) {
    std::snprintf(group, sizeof group, "Band %s", kBandNames[band]);
    std::snprintf(name, sizeof name, "%s Mute", kBandNames[band]);
    DefineChoiceWithTexts(*GetParam(kParamMuteFirst + band), name, settings.bandMute[band], kSnap,
                          group, kOffOn);
  }
  for (int band = 0; band < 5; ++band) {
    std::snprintf(group, sizeof group, "Band %s", kBandNames[band]);
    std::snprintf(name, sizeof name, "%s Solo", kBandNames[band]);
    DefineChoiceWithTexts(*GetParam(kParamSoloFirst + band), name, settings.bandSolo[band], kSnap,
                          group, kOffOn);
  }

  DefineChoiceWithTexts(*GetParam(kParamMonitorMode), "Monitor Mode", settings.monitorMode, kSnap,
                        "Processing", {"Stereo", "Left", "Right", "Mid/Sum", "Side/Diff"});
  DefineChoiceWithTexts(*GetParam(kParamDimOn), "Dim Off/On", settings.dimOn, kSnap, "Processing",
                        kOffOn);
  GetParam(kParamDimDb)
      ->DefineNumber("Dim Val", settings.dimDb, -60.0, 0.0, 0.1, "dB", 0, "Processing",
                     ShapeLinear());
  GetParam(kParamOutputVolume)
      ->DefineNumber("Output Volume", settings.outputVolumeDb, -24.0, 24.0, 0.5, "dB", 0,
                     "Processing", ShapeLinear());
  DefineChoiceWithTexts(*GetParam(kParamMonitorPlacement), "Monitor Placement",
                        settings.monitorPlacement, kSnap, "Processing",
                        {"Off", "Center", "Left", "Right"});
  for (int route = 0; route < 5; ++route) {
    std::snprintf(name, sizeof name, "CH Route %d", route + 1);
    DefineChoiceWithTexts(*GetParam(kParamRouteFirst + route), name, settings.channelRoute[route],
                          kSnap, "Processing", kRoutes);
  }
  DefineChoiceWithTexts(*GetParam(kParamKeyboardControl), "Enable Keyboard Control", 0,
                        kNotAutomatable | kSnap, "GUI", kOffOn);
  DefineChoiceWithTexts(*GetParam(kParamSwap), "Swap Left/Right", settings.swapLeftRight, kSnap,
                        "Processing", kOffOn);
  DefineChoiceWithTexts(*GetParam(kParamOnlineUpdateCheck), "Online Update Check",
                        onlineUpdateCheck, kNotAutomatable | kSnap, "GUI", kOffOn);
  DefineChoiceWithTexts(*GetParam(kParamSideChainEnable), "Enable side chain",
                        settings.sideChainEnabled, kSnap, "Processing", kOffOn);
  DefineChoiceWithTexts(*GetParam(kParamSideChainMonitor), "Monitor side chain",
                        settings.sideChainMonitor, kSnap, "Processing", kOffOn);

  // The "Init" preset: every parameter at its default.
  BuildInitPreset(*this);

  // The editor's extra parameter, offered by the plug-in menu.
  extraParamBase = ActionFixedScale;
  // This parameter lives only in extraParams, not among the host parameters. Its default is choice
  // 2, "100%". FixedScaleChoice looks it up at position ActionFixedScale minus extraParamBase,
  // which is 0, so it must be the first entry.
  auto fixedScale = std::make_unique<IParam>();
  DefineChoiceWithTexts(
      *fixedScale, "Fixed GUI Scale", 2, 0, "",
      {"50%", "75%", "100%", "125%", "150%", "175%", "200%", "225%", "250%", "275%", "300%"});
  extraParams.push_back(std::move(fixedScale));
}

// Band gains of 1 match all mutes and solos being off, which is what UpdateBandGains would derive
// from the reset switches.
void VANTOnogpu::ResetMirrorDefaults() {
  settings.dimDb = -18.0;
  for (auto& gain : settings.bandGain) gain = 1.0;
  const double crossovers[4] = {200.0, 700.0, 2500.0, 8000.0};
  for (int k = 0; k < 4; ++k) settings.crossoverHz[k] = crossovers[k];
  settings.bypass = 0;
  settings.dimOn = 0;
  settings.outputVolumeDb = 0.0;
  settings.processingMode = 0;
  settings.filterSlope = 0;
  for (auto& mute : settings.bandMute) mute = 0;
  for (auto& solo : settings.bandSolo) solo = 0;
  settings.monitorMode = 0;
  settings.monitorPlacement = 0;
  settings.swapLeftRight = 0;
  for (auto& route : settings.channelRoute) route = 0;
}

// Choice 0 gives the GUI Scale minimum of 0.5. Choices 1 to 9 step by 0.25 from 0.75, so choice 4
// ("150%") gives 0.75 + 0.75 = 1.5. Choice 10 gives the maximum of 3.0. Any other value, including
// the -1 that FixedScaleChoice returns when there is no choice, gives the GUI Scale default.
double VANTOnogpu::FixedScaleFactor(int choice) const {
  const IParam* scale = GetParam(kParamGuiScale);
  if (choice == 0) return scale->MinValue();
  if (choice >= 1 && choice <= 9) return 0.75 + 0.25 * (choice - 1);
  if (choice == 10) return scale->MaxValue();
  return scale->DefaultValue();
}
