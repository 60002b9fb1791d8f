// The mouse conventions of the knobs and value fields, which differ by
// deliverable: the modifier that resets, the one that drags finely, and the
// wheel's step per notch.

#include "editor/controls/IBKnobMultiControlMT.h"
#include "editor/controls/IVParameterControlMT.h"
#include "support/ControlsEditor.h"

#include <gtest/gtest.h>

namespace {

using M = MouseModifiers;

#if defined(VANTO_BUILD_AAX)
const M kReset{.A = true};
const M kFine{.C = true};
// Modifiers that mean nothing special to a drag in this build.
const M kPlainDragMods[] = {M{}, M{.S = true}};
const struct {
  M mod;
  double step;
} kWheelSteps[] = {{M{}, 0.01},
                   {M{.C = true}, 0.1},
                   {M{.S = true}, 0.01},
                   {M{.S = true, .C = true}, 0.1},
                   {M{.A = true}, 0.01}};
#else
const M kReset{.C = true};
const M kFine{.S = true};
const M kPlainDragMods[] = {M{}, M{.A = true}};
const struct {
  M mod;
  double step;
} kWheelSteps[] = {{M{}, 0.01},
                   {M{.C = true}, 0.1},
                   {M{.S = true}, 0.001},
                   {M{.S = true, .C = true}, 0.1},
                   {M{.A = true}, 0.01}};
#endif

// The output volume knob (100 units high, gearing 4) and the "Dim val" field
// (20 units high, gearing 4) at their places in the editor.
class KnobModifiersPerBuildTest : public ::testing::Test, public ControlsEditor {
protected:
  KnobModifiersPerBuildTest() {
    Open([this](IGraphics& ui) {
      knob = Attach(new IBKnobMultiControlMT(
          300, 373, kParamOutputVolume, ui.LoadBitmap("knob_vol.png", 31), kVolumeText,
          {128, 36, 36, 36}, 10, 0, 4.0, false, true, true, 1, false, true, 0.0f));
      field = Attach(new IVParameterControlMT({430, 445, 488, 465}, kParamDimDb, kDimValueText, 0,
                                              4.0, false, false));
    });
  }

  struct Target {
    IControl* control;
    int param;
    float x, y;   // a point inside it
    float height; // of its drag bounds
  };
  std::vector<Target> Targets() {
    return {{knob, kParamOutputVolume, 350, 423, 100.0f}, {field, kParamDimDb, 459, 455, 20.0f}};
  }

  IBKnobMultiControlMT* knob = nullptr;
  IVParameterControlMT* field = nullptr;
};

TEST_F(KnobModifiersPerBuildTest, AnUpwardDragIsGearedAndTenTimesFinerWithTheFineModifier) {
  for (const Target& t : Targets()) {
    SCOPED_TRACE(t.param);
    std::vector<std::pair<M, double>> cases = {{kFine, 0.1}};
    for (const M& m : kPlainDragMods) cases.push_back({m, 1.0});
    for (const auto& [mod, factor] : cases) {
      HostSets(t.param, plugin.GetParam(t.param)->MinValue());
      Drag(t.x, t.y, 0.0f, -8.0f, M{.L = true, .S = mod.S, .C = mod.C, .A = mod.A});
      // A whole range takes gearing times the height of upward travel.
      // The moves come in single precision, as from a window system.
      EXPECT_NEAR(t.control->GetValue(), 8.0 / (t.height * 4.0) * factor, 1e-7);
      EXPECT_NEAR(Normalized(t.param, Value(t.param)), t.control->GetValue(), 1e-9);
    }
  }
}

TEST_F(KnobModifiersPerBuildTest, TheResetModifierResetsOnClickAndFreezesTheDrag) {
  for (const Target& t : Targets()) {
    SCOPED_TRACE(t.param);
    const IParam& param = *plugin.GetParam(t.param);
    HostSets(t.param, param.MinValue());
    plugin.hostTold.clear();
    M click = kReset;
    click.L = true;
    Click(t.x, t.y, click);
    EXPECT_EQ(Value(t.param), param.DefaultValue());
    EXPECT_EQ(ToldHost(t.param), std::vector<double>{Normalized(t.param, param.DefaultValue())});

    // Held through a drag, nothing moves after the reset.
    HostSets(t.param, param.MinValue());
    Drag(t.x, t.y, 0.0f, -30.0f, click);
    EXPECT_EQ(Value(t.param), param.DefaultValue());

    // The other modifiers neither reset nor stop a drag.
    for (const M& m : kPlainDragMods) {
      HostSets(t.param, param.MinValue());
      Click(t.x, t.y, M{.L = true, .S = m.S, .C = m.C, .A = m.A});
      EXPECT_EQ(Value(t.param), param.MinValue());
    }
  }
}

TEST_F(KnobModifiersPerBuildTest, AWheelNotchMovesByTheBuildsStep) {
  for (const Target& t : Targets()) {
    SCOPED_TRACE(t.param);
    for (const auto& c : kWheelSteps) {
      SCOPED_TRACE(testing::Message() << c.mod.S << c.mod.C << c.mod.A);
      HostSets(t.param, plugin.GetParam(t.param)->DefaultValue());
      const double before = t.control->GetValue();
      Wheel(t.x, t.y, 1, c.mod);
      EXPECT_NEAR(t.control->GetValue(), before + c.step, 1e-9);
      Wheel(t.x, t.y, -2, c.mod);
      EXPECT_NEAR(t.control->GetValue(), before - c.step, 1e-9);
      EXPECT_NEAR(Normalized(t.param, Value(t.param)), t.control->GetValue(), 1e-9);
    }
  }
}

} // namespace
