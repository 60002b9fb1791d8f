#include "core/IParam.h"
#include "framework/IEditorDelegate.h"
#include "framework/graphics/IBKnobControl.h"
#include "framework/graphics/IBSwitchControl.h"
#include "framework/graphics/IGraphics.h"

#include <benchmark/benchmark.h>

// The drawing framework's redraw cost with the editor's artwork: the 548 x 520
// background with 27 bitmap controls at their places in the editor, drawn
// headless at a draw scale. A full redraw is what opening or rescaling costs;
// the redraw of one switch is what a click costs.
namespace {

class Editor {
public:
  explicit Editor(float scale) {
    delegate.SetMakeGraphicsFunc(
        [this, scale] { return new IGraphics(delegate, 548, 520, 60, scale); });
    delegate.OpenEditor();
    IGraphics& g = *delegate.GetUI();
    g.AttachControl(new IBSwitchControl(0, 0, g.LoadBitmap("background.png", 1)));
    g.AttachControl(new IBSwitchControl(461, 28, g.LoadBitmap("bypass.png", 2), 0));
    g.AttachControl(new IBSwitchControl(424, 373, g.LoadBitmap("dim.png", 2), 0));
    g.AttachControl(new IBKnobControl(300, 373, g.LoadBitmap("knob_vol.png", 31), 1));
    const char* mutes[] = {"lfmute.png", "lmfmute.png", "mfmute.png", "hmfmute.png", "hfmute.png"};
    const char* solos[] = {"lfsolo.png", "lmfsolo.png", "mfsolo.png", "hmfsolo.png", "hfsolo.png"};
    for (int k = 0; k < 5; ++k) {
      const float x = 43.0f + 93.0f * k;
      g.AttachControl(new IBSwitchControl(x, 132, g.LoadBitmap(mutes[k], 2), 0));
      switchControl = g.AttachControl(new IBSwitchControl(x, 230, g.LoadBitmap(solos[k], 2), 0));
      g.AttachControl(
          new IBSwitchControl(57.0f + 94.0f * k, 325, g.LoadBitmap("chbutton.png", 5), 0));
    }
    const IBitmap xover = g.LoadBitmap("knob_xover1.png", 51);
    for (int k = 0; k < 4; ++k)
      g.AttachControl(new IBKnobControl(104.0f + 93.0f * k, 28, xover, 1));
    g.AttachControl(new IBSwitchControl(47, 377, g.LoadBitmap("chmode.png", 6), 0));
    g.AttachControl(new IBSwitchControl(47, 437, g.LoadBitmap("slopes.png", 2), 0));
    g.AttachControl(new IBSwitchControl(179, 349, g.LoadBitmap("monitorcenter.png", 4), 0));
    const IBitmap lr = g.LoadBitmap("lr_switch.png", 2);
    for (float x : {289.0f, 320.0f, 352.0f}) g.AttachControl(new IBSwitchControl(x, 476, lr, 0));
    g.Draw();
  }
  IGraphics& UI() { return *delegate.GetUI(); }
  IControl* switchControl = nullptr;

private:
  struct Delegate : IEditorDelegate {
    Delegate() : IEditorDelegate(2) {
      GetParam(0)->DefineBool("Switch", false, "", 0, "", "Off", "On");
      GetParam(1)->DefineFrequency("Freq", 1000.0, 20.0, 20000.0, 1.0);
    }
    // The benchmark measures drawing: values go nowhere.
    void SendParameterValueFromUI(int, double) override {}
  } delegate;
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
  for (auto _ : state) {
    editor.switchControl->SetValue(1.0 - editor.switchControl->GetValue());
    editor.switchControl->SetDirty(false);
    editor.UI().Draw();
  }
}
BENCHMARK(BM_EditorSwitchRedraw)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
