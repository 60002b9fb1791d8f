/*
 * Builds the editor's controls once per graphics object. LayoutEditor loads fonts, attaches the
 * text entry, popup menu and corner resizer, and sets the scale limits and the key handler. It
 * then attaches the controls in a fixed order, so each lands at a known index; it records the
 * update icon's index on the plug-in. Tables of crossovers and band switches supply positions,
 * parameters, bitmaps and tooltips, and layoutDone is set once all controls are in place.
 */
#include "editor/LayoutEditor.h"

#include "core/VANTOnogpu.h"
#include "editor/MakerWebSite.h"
#include "editor/ShortcutKeys.h"
#include "editor/controls/IBBitmapControlMT.h"
#include "editor/controls/IBCornerResizerControlMT.h"
#include "editor/controls/IBInfoMenuMT.h"
#include "editor/controls/IBKnobMultiControlMT.h"
#include "editor/controls/IBKnobMultiControlRangeMT.h"
#include "editor/controls/IBPopupMenuMT.h"
#include "editor/controls/IBRadioButtonsControl4.h"
#include "editor/controls/IBSwitchControlMT.h"
#include "editor/controls/IBUpdateControlMT.h"
#include "editor/controls/IVParameterControlHiddenMT.h"
#include "editor/controls/IVParameterControlMT.h"
#include "editor/controls/IVParameterControlRangeMT.h"
#include "framework/graphics/IGraphics.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The controls' texts: bold, centred, with a black-on-white text entry.
TextStyle ControlText(float size, const IColor& color) {
  return TextStyle(size, color, "Verdana Bold", TextAlign::Center, TextVAlign::Middle, 0.0f,
                   IColor(255, 255, 255, 255), IColor(255, 0, 0, 0));
}

// The dim field and the crossover values share one dark text colour at two sizes; the volume
// knob's text uses all channels at 255.
const TextStyle DimValueText = ControlText(16.0f, IColor(255, 64, 63, 65));
const TextStyle VolumeText = ControlText(16.0f, IColor(255, 255, 255, 255));
const TextStyle CrossoverText = ControlText(14.0f, IColor(255, 64, 63, 65));

// The popup menus' text style: the framework's label style.
const TextStyle kPopupMenuText{19.0f, kColorBlack, "Roboto-Regular", TextAlign::Center,
                               TextVAlign::Top};

// Plain integers passed positionally to the knob and field constructors below.
constexpr int kVertical = 0;
constexpr int kMiddle = 1;

// The crossover knobs, their fields below them, and their neighbours.
struct Crossover {
  int x, y; // knob
  IRect field;
  int param, lower, upper;
};

// The smallest distance in Hz that each crossover's range controls keep to its neighbours.
constexpr double kMinCrossoverDistanceHz = 1.0;

// Each row holds the knob position, the value field, the parameter, then the lower and upper
// neighbouring crossover parameters, with -1 where there is none. Knobs sit 93 px apart, and each
// field starts at its knob's x, at y 99, 60 by 20 px.
const Crossover kCrossovers[] = {
    {104, 28, {104, 99, 164, 119}, kParamXOver1, -1, kParamXOver2},
    {197, 28, {197, 99, 257, 119}, kParamXOver2, kParamXOver1, kParamXOver3},
    {290, 28, {290, 99, 350, 119}, kParamXOver3, kParamXOver2, kParamXOver4},
    {383, 28, {383, 99, 443, 119}, kParamXOver4, kParamXOver3, -1},
};

// The mute (row 1) and solo (row 2) switches, LF to HF.
struct BandSwitch {
  const char* bitmap;
  const char* tooltip;
};

// Column x of each band, 93 px apart, shared by the mute row at y 132 and the solo row at y 230.
constexpr int kBandX[] = {43, 136, 229, 322, 415};
constexpr int kMuteY = 132;
constexpr int kSoloY = 230;

const BandSwitch kMutes[] = {{"lfmute.png", "LF mute (key q)"},
                             {"lmfmute.png", "LMF mute (key w)"},
                             {"mfmute.png", "MF mute (key e)"},
                             {"hmfmute.png", "HMF mute (key r)"},
                             {"hfmute.png", "HF mute (key t)"}};
const BandSwitch kSolos[] = {{"lfsolo.png", "LF solo (key a)"},
                             {"lmfsolo.png", "LMF solo (key s)"},
                             {"mfsolo.png", "MF solo (key d)"},
                             {"hmfsolo.png", "HMF solo (key f)"},
                             {"hfsolo.png", "HF solo (key g)"}};

// The mute and solo switches carry the tags 5 to 14 (parameter index minus 4),
// by which the parameter-change handler finds them.
constexpr int kMuteSoloTagOffset = 4;
// Tag of the plug-in menu; controls attached without a tag get -1.
constexpr int kPluginMenuTag = 1;

// Attaches a control (group "") and gives it its tooltip.
void Attach(IGraphics& ui, IControl* control, const char* tooltip = nullptr, int tag = -1) {
  // AttachControl appends, so the last control is the one just attached and it receives the
  // tooltip; the count check keeps GetControl off an empty list.
  ui.AttachControl(control, tag, "");
  if (tooltip != nullptr && ui.NControls() > 0)
    ui.GetControl(ui.NControls() - 1)->SetTooltip(tooltip);
}

IControl* PluginMenu(VANTOnogpu& plugin, IGraphics& ui) {
  // The menu receives raw pointers, while the parameters stay owned by plugin.extraParams.
  std::vector<IParam*> extra;
  for (const auto& param : plugin.extraParams) extra.push_back(param.get());
  std::string changelog = ChangelogAddress();
  // The changelog address is clipped to 1024 characters before it reaches the menu.
  if (changelog.size() > 1024) changelog.resize(1024);
  return new IBInfoMenuMT(&plugin, 34, 95, ui.LoadBitmap("pluginmenu.png", 2), ActionAbout,
                          ActionCheckForUpdate, plugin.settingsFolder, changelog, kParamTooltips,
                          -1, -1, -1, ActionResetScale, ActionMinScale, {kParamKeyboardControl},
                          {ActionSaveDefaultPreset}, {"Save to default"}, extra,
                          plugin.extraParamBase);
}

IControl* Switch(int x, int y, int param, const IBitmap& bitmap) {
  return new IBSwitchControlMT(x, y, param, bitmap, true);
}

IControl* Popup(int x, int y, int param, const IBitmap& bitmap) {
  return new IBPopupMenuMT(x, y, param, bitmap, false, nullptr, false, false);
}

} // namespace

void LayoutEditor(VANTOnogpu* plugin, IGraphics* ui) {
  // A graphics object that already holds controls is left as it is, so calling this again attaches
  // nothing twice.
  if (ui->NControls() > 0) return;

  ui->LoadFont("Roboto-Regular", "Roboto-Regular.ttf");
  ui->LoadFont("Verdana Normal", "verdana.ttf");
  ui->LoadFont("Verdana Bold", "verdanab.ttf");

  ui->AttachTextEntryControl();
  ui->AttachPopupMenuControl(kPopupMenuText, IRect());
  ui->EnableMultiTouch(false);
  ui->EnableMouseOver(true);

  const IBitmap resizeBitmap = ui->LoadBitmap("button_resize.png", 2);
  // The resizer is built from the editor's current width and height and attached in Scale resize
  // mode.
  ui->AttachCornerResizer(new IBCornerResizerControlMT(
                              static_cast<float>(ui->Width()), static_cast<float>(ui->Height()),
                              resizeBitmap, -1, -1, ActionScaleFromWindow, ActionResetScale, 2),
                          IGraphics::ResizeMode::Scale, false);

  const IParam* scale = plugin->GetParam(kParamGuiScale);
  const float a = static_cast<float>(scale->MinValue());
  const float b = static_cast<float>(scale->MaxValue());
  // The GUI scale parameter's range gives the scale limits; min and max keep them ordered
  // whichever way the range runs.
  ui->SetScaleLimits(std::min(a, b), std::max(a, b));

  // The handler captures ui and passes each key press and release to HandleShortcutKey, returning
  // its result.
  ui->SetKeyHandlerFunc(
      [ui](const IKeyPress& key, bool isUp) { return HandleShortcutKey(ui, key, isUp); });

  // 0-3: parameters that only the menu, the shortcuts and the handler use.
  for (int p : {kParamGuiScale, kParamTooltips, kParamKeyboardControl, kParamOnlineUpdateCheck})
    Attach(*ui, new IVParameterControlHiddenMT(p));

  // 4-6: background, plug-in menu, update icon.
  Attach(*ui, new IBBitmapControlMT(0, 0, ui->LoadBitmap("background.png", 1)));
  Attach(*ui, PluginMenu(*plugin, *ui), "Plugin info and options", kPluginMenuTag);
  Attach(*ui, new IBUpdateControlMT(65, 95, ui->LoadBitmap("iconupdateavailable.png", 2),
                                    ActionCheckForUpdate));
  // The update icon was the last control attached, so NControls() - 1 is its index; this line must
  // stay directly after that Attach.
  plugin->updateControlIndex = ui->NControls() - 1;

  // 7-12: bypass, dim, its level, output volume, processing mode, filter slope.
  Attach(*ui, Switch(461, 28, kParamBypass, ui->LoadBitmap("bypass.png", 2)),
         "Bypass off/on (key m)");
  Attach(*ui, Switch(424, 373, kParamDimOn, ui->LoadBitmap("dim.png", 2)), "Dim off/on (key p)");
  Attach(*ui,
         new IVParameterControlMT(IRect(430, 445, 488, 465), kParamDimDb, DimValueText, kVertical,
                                  4.0, false, false),
         "Dim val");
  Attach(*ui,
         new IBKnobMultiControlMT(300, 373, kParamOutputVolume, ui->LoadBitmap("knob_vol.png", 31),
                                  VolumeText, IColor(128, 36, 36, 36), 10, kVertical, 4.0, false,
                                  true, true, kMiddle, false, true, 0.0f),
         "Output volume");
  Attach(*ui, Popup(47, 377, kParamProcessingMode, ui->LoadBitmap("chmode.png", 6)),
         "Processing mode");
  Attach(*ui, Popup(47, 437, kParamFilterSlope, ui->LoadBitmap("slopes.png", 2)), "Filter slope");

  // 13-22: the band mutes and solos.
  for (int k = 0; k < 5; ++k) {
    // Mute k, counted LF to HF, uses parameter kParamMuteFirst + k and column kBandX[k]; the solo
    // loop below does the same on its own row.
    const int param = kParamMuteFirst + k;
    Attach(*ui, Switch(kBandX[k], kMuteY, param, ui->LoadBitmap(kMutes[k].bitmap, 2)),
           kMutes[k].tooltip, param - kMuteSoloTagOffset);
  }
  for (int k = 0; k < 5; ++k) {
    const int param = kParamSoloFirst + k;
    Attach(*ui, Switch(kBandX[k], kSoloY, param, ui->LoadBitmap(kSolos[k].bitmap, 2)),
           kSolos[k].tooltip, param - kMuteSoloTagOffset);
  }

  // 23-27: the channel routes of the "MultiChannel" mode, one bitmap for all.
  const IBitmap route = ui->LoadBitmap("chbutton.png", 5);
  // The five routes share one bitmap and sit 94 px apart from x 57, at y 325.
  const char* const routeTips[] = {"CH route 1", "CH route 2", "CH route 3", "CH route 4",
                                   "CH route 5"};
  for (int k = 0; k < 5; ++k)
    Attach(*ui, Popup(57 + 94 * k, 325, kParamRouteFirst + k, route), routeTips[k]);

  // 28-29: monitor placement and the four monitor mode buttons.
  Attach(*ui, Switch(179, 349, kParamMonitorPlacement, ui->LoadBitmap("monitorcenter.png", 4)),
         "Monitor placement");
  // The four monitor mode bitmaps are loaded once and handed to the radio control below.
  const IBitmap left = ui->LoadBitmap("L.png", 2);
  const IBitmap right = ui->LoadBitmap("R.png", 2);
  const IBitmap mid = ui->LoadBitmap("M.png", 2);
  const IBitmap side = ui->LoadBitmap("S.png", 2);
  // The four buttons split the area from (179,371) to (284,476) into a two by two grid: L and R on
  // top, M and S below.
  Attach(*ui,
         new IBRadioButtonsControl4(IRect(179, 371, 284, 476), kParamMonitorMode,
                                    IRect(179, 371, 231, 423), left, IRect(232, 371, 284, 423),
                                    right, IRect(179, 424, 231, 476), mid,
                                    IRect(232, 424, 284, 476), side, true),
         "Monitor mode (keys i,o,k,l)");

  // 30-37: the crossover knobs, each with its field below it.
  const IBitmap crossoverKnob = ui->LoadBitmap("knob_xover1.png", 51);
  const char* const crossoverTips[] = {"XOver1 freq.", "XOver2 freq.", "XOver3 freq.",
                                       "XOver4 freq."};
  // Each crossover gets a knob and a field on the same parameter, with the same neighbours and
  // minimum distance.
  for (int k = 0; k < 4; ++k) {
    const Crossover& c = kCrossovers[k];
    Attach(*ui,
           new IBKnobMultiControlRangeMT(c.x, c.y, c.param, crossoverKnob, CrossoverText,
                                         IColor(255, 0, 0, 0), 6, kVertical, 16.0, true, false,
                                         false, kMiddle, false, true, 0.0f, c.param, c.lower,
                                         c.upper, kMinCrossoverDistanceHz),
           crossoverTips[k]);
    Attach(*ui,
           new IVParameterControlRangeMT(c.field, c.param, CrossoverText, kVertical, 16.0, false,
                                         false, c.param, c.lower, c.upper, kMinCrossoverDistanceHz),
           crossoverTips[k]);
  }

  // 38-40: swap and the two side-chain switches, one bitmap for all.
  const IBitmap lever = ui->LoadBitmap("lr_switch.png", 2);
  // These three are attached through AttachAndGetIndex, so their tooltips are set through the
  // returned index rather than through Attach.
  int index = plugin->AttachAndGetIndex(ui, Switch(289, 360, kParamSwap, lever), -1, "");
  ui->GetControl(index)->SetTooltip("Swap left/right off/on (key n)");
  index = plugin->AttachAndGetIndex(ui, Switch(320, 476, kParamSideChainEnable, lever), -1, "");
  ui->GetControl(index)->SetTooltip("Enable side chain off/on");
  index = plugin->AttachAndGetIndex(ui, Switch(352, 476, kParamSideChainMonitor, lever), -1, "");
  ui->GetControl(index)->SetTooltip("Monitor side chain off/on (key h)");

  // layoutDone is set only after every control is attached, and UpdateControlStates is called
  // after it.
  plugin->layoutDone = true;
  plugin->UpdateControlStates();
}
