#include "core/VANTOnogpu.h"
#include "editor/controls/IBBitmapControlMT.h"
#include "editor/controls/IBCornerResizerControlMT.h"
#include "editor/controls/IBKnobMultiControlRangeMT.h"
#include "editor/controls/IBPopupMenuMT.h"
#include "editor/controls/IBRadioButtonsControl4.h"
#include "editor/controls/IBSwitchControlMT.h"
#include "editor/controls/IBUpdateControlMT.h"
#include "editor/controls/IVParameterControlHiddenMT.h"
#include "editor/controls/IVParameterControlRangeMT.h"
#include "framework/graphics/IGraphics.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// The editor's redraw cost: a plug-in instance with the editor's controls at
// their places over the 548 x 520 background, drawn headless at a draw scale.
// A full redraw is what opening or rescaling costs; the redraw of one switch
// is what a click costs, since a frame draws only what is dirty.
namespace {

// The instance keeps its data folder in a temporary folder of its own, not
// in the user's.
class TemporaryDataHome {
public:
  TemporaryDataHome() {
    if (const char* old = std::getenv("XDG_DATA_HOME")) previous = old;
    std::string pattern = (std::filesystem::temp_directory_path() / "vanto-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    if (!path.empty()) setenv("XDG_DATA_HOME", path.c_str(), 1);
  }
  ~TemporaryDataHome() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
    if (previous.empty())
      unsetenv("XDG_DATA_HOME");
    else
      setenv("XDG_DATA_HOME", previous.c_str(), 1);
  }

private:
  std::string path;
  std::string previous;
};

TextStyle EditorText(float size, IColor colour) {
  return {size, colour, "Verdana Bold", TextAlign::Center, TextVAlign::Middle};
}

// The editor's control list (the plug-in menu button drawn as a bitmap).
void AttachEditorControls(IGraphics& g) {
  g.LoadFont("Roboto-Regular", "Roboto-Regular.ttf");
  g.LoadFont("Verdana Bold", "verdanab.ttf");
  g.EnableMouseOver(true);
  g.SetScaleLimits(0.5f, 3.0f);
  g.AttachCornerResizer(new IBCornerResizerControlMT(548, 520, g.LoadBitmap("button_resize.png", 2),
                                                     -1, -1, ActionScaleFromWindow,
                                                     ActionResetScale, 2),
                        IGraphics::ResizeMode::Scale);
  const TextStyle dimText = EditorText(16.0f, {255, 64, 63, 65});
  const TextStyle volumeText = EditorText(16.0f, {255, 255, 255, 255});
  const TextStyle crossoverText = EditorText(14.0f, {255, 64, 63, 65});

  for (int p : {kParamGuiScale, kParamTooltips, kParamKeyboardControl, kParamOnlineUpdateCheck})
    g.AttachControl(new IVParameterControlHiddenMT(p));
  g.AttachControl(new IBBitmapControlMT(0, 0, g.LoadBitmap("background.png", 1)));
  g.AttachControl(new IBBitmapControlMT(34, 95, g.LoadBitmap("pluginmenu.png", 2)), 1);
  g.AttachControl(new IBUpdateControlMT(65, 95, g.LoadBitmap("iconupdateavailable.png", 2),
                                        ActionCheckForUpdate));
  g.AttachControl(
      new IBSwitchControlMT(461, 28, kParamBypass, g.LoadBitmap("bypass.png", 2), true));
  g.AttachControl(new IBSwitchControlMT(424, 373, kParamDimOn, g.LoadBitmap("dim.png", 2), true));
  g.AttachControl(
      new IVParameterControlMT({430, 445, 488, 465}, kParamDimDb, dimText, 0, 4.0, false, false));
  g.AttachControl(new IBKnobMultiControlMT(
      300, 373, kParamOutputVolume, g.LoadBitmap("knob_vol.png", 31), volumeText, {128, 36, 36, 36},
      10, 0, 4.0, false, true, true, 1, false, true, 0.0f));
  g.AttachControl(new IBPopupMenuMT(47, 377, kParamProcessingMode, g.LoadBitmap("chmode.png", 6),
                                    false, nullptr, false, false));
  g.AttachControl(new IBPopupMenuMT(47, 437, kParamFilterSlope, g.LoadBitmap("slopes.png", 2),
                                    false, nullptr, false, false));
  const char* files[10] = {"lfmute.png", "lmfmute.png", "mfmute.png", "hmfmute.png", "hfmute.png",
                           "lfsolo.png", "lmfsolo.png", "mfsolo.png", "hmfsolo.png", "hfsolo.png"};
  for (int i = 0; i < 10; ++i)
    g.AttachControl(new IBSwitchControlMT(43 + 93 * (i % 5), i < 5 ? 132 : 230, kParamMuteFirst + i,
                                          g.LoadBitmap(files[i], 2), true),
                    kParamMuteFirst + i - 4);
  const IBitmap route = g.LoadBitmap("chbutton.png", 5);
  for (int k = 0; k < 5; ++k)
    g.AttachControl(new IBPopupMenuMT(57 + 94 * k, 325, kParamRouteFirst + k, route, false, nullptr,
                                      false, false));
  g.AttachControl(new IBSwitchControlMT(179, 349, kParamMonitorPlacement,
                                        g.LoadBitmap("monitorcenter.png", 4), true));
  g.AttachControl(new IBRadioButtonsControl4(
      {179, 371, 284, 476}, kParamMonitorMode, {179, 371, 231, 423}, g.LoadBitmap("L.png", 2),
      {232, 371, 284, 423}, g.LoadBitmap("R.png", 2), {179, 424, 231, 476},
      g.LoadBitmap("M.png", 2), {232, 424, 284, 476}, g.LoadBitmap("S.png", 2), true));
  const IBitmap xover = g.LoadBitmap("knob_xover1.png", 51);
  for (int k = 0; k < 4; ++k) {
    const int own = kParamXOver1 + k;
    const int lower = k > 0 ? own - 1 : -1;
    const int upper = k < 3 ? own + 1 : -1;
    const int x = 104 + 93 * k;
    g.AttachControl(new IBKnobMultiControlRangeMT(x, 28, own, xover, crossoverText, {255, 0, 0, 0},
                                                  6, 0, 16.0, true, false, false, 1, false, true,
                                                  0.0f, own, lower, upper, 1.0));
    g.AttachControl(new IVParameterControlRangeMT({float(x), 99, float(x + 60), 119}, own,
                                                  crossoverText, 0, 16.0, false, false, own, lower,
                                                  upper, 1.0));
  }
  const IBitmap lr = g.LoadBitmap("lr_switch.png", 2);
  g.AttachControl(new IBSwitchControlMT(289, 360, kParamSwap, lr, true));
  g.AttachControl(new IBSwitchControlMT(320, 476, kParamSideChainEnable, lr, true));
  g.AttachControl(new IBSwitchControlMT(352, 476, kParamSideChainMonitor, lr, true));
}

class Editor {
public:
  explicit Editor(float scale) {
    plugin.SetMakeGraphicsFunc(
        [this, scale] { return new IGraphics(plugin, 548, 520, 60, scale); });
    plugin.SetLayoutFunc([](IGraphics* g) { AttachEditorControls(*g); });
    plugin.OpenEditor();
    UI().Draw();
  }
  IGraphics& UI() { return *plugin.GetUI(); }
  // "LF Solo".
  IControl& Switch() { return *UI().GetControlWithTag(kParamSoloFirst - 4); }

private:
  TemporaryDataHome dataHome;
  VANTOnogpu plugin{InstanceInfo{}};
};

void BM_EditorFullRedraw(benchmark::State& state) {
  Editor editor(static_cast<float>(state.range(0)) / 100.0f);
  for (auto _ : state) {
    editor.UI().SetAllControlsDirty();
    editor.UI().Draw();
  }
}
BENCHMARK(BM_EditorFullRedraw)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_EditorSwitchRedraw(benchmark::State& state) {
  Editor editor(static_cast<float>(state.range(0)) / 100.0f);
  IControl& sw = editor.Switch();
  for (auto _ : state) {
    sw.SetValue(1.0 - sw.GetValue());
    sw.SetDirty(false);
    editor.UI().Draw();
  }
}
BENCHMARK(BM_EditorSwitchRedraw)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
