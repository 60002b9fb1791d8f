// The crossover knobs and fields: each keeps 1 Hz from the crossover
// frequencies below and above it, whatever sets its value, and does not send a
// value pushed into it back to the host.

#include "editor/controls/IBKnobMultiControlRangeMT.h"
#include "editor/controls/IVParameterControlRangeMT.h"
#include "support/ControlsEditor.h"

#include <gtest/gtest.h>

namespace {

// The four crossover knobs and fields at their places, with their neighbours.
class RangeControlTest : public ::testing::Test, public ControlsEditor {
protected:
  RangeControlTest() {
    Open([this](IGraphics& ui) {
      const IBitmap strip = ui.LoadBitmap("knob_xover1.png", 51);
      for (int k = 0; k < 4; ++k) {
        const int own = kParamXOver1 + k;
        const int lower = k > 0 ? own - 1 : -1;
        const int upper = k < 3 ? own + 1 : -1;
        const int x = 104 + 93 * k;
        knobs[k] = Attach(new IBKnobMultiControlRangeMT(
            x, 28, own, strip, kCrossoverText, {255, 0, 0, 0}, 6, 0, 16.0, true, false, false, 1,
            false, true, 0.0f, own, lower, upper, 1.0));
        fields[k] = Attach(new IVParameterControlRangeMT(IRect(float(x), 99, float(x + 60), 119),
                                                         own, kCrossoverText, 0, 16.0, false, false,
                                                         own, lower, upper, 1.0));
      }
    });
    // 200, 700, 2500 and 8000 Hz.
    plugin.hostTold.clear();
  }
  double Shown(IControl* control) {
    return plugin.GetParam(control->GetParamIdx())->DenormalizeValue(control->GetValue());
  }

  IBKnobMultiControlRangeMT* knobs[4] = {};
  IVParameterControlRangeMT* fields[4] = {};
};

TEST_F(RangeControlTest, DragsStopAtTheNeighboursAndAtTheRangeWhereThereIsNone) {
  const struct {
    int k;
    float dY;
    double hz;
  } cases[] = {
      {0, -2000, 699.0},                    // the lowest: up to the next crossover less 1 Hz
      {0, 2000, 10.0},                      // down to its own minimum
      {3, -2000, 22000.0},                  // the highest: up to its own maximum
      {3, 2000, 2501.0},   {1, 2000, 11.0}, // above the lowest, now at 10 Hz
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.k);
    for (IControl* control :
         {static_cast<IControl*>(knobs[c.k]), static_cast<IControl*>(fields[c.k])}) {
      const int param = kParamXOver1 + c.k;
      const double start = Value(param);
      const IRect& r = control->GetRECT();
      Drag(r.MW(), r.MH(), 0, c.dY);
      EXPECT_NEAR(Shown(control), c.hz, 1e-6);
      EXPECT_NEAR(Value(param), c.hz, 1e-6);
      EXPECT_NEAR(Shown(control == knobs[c.k] ? static_cast<IControl*>(fields[c.k]) : knobs[c.k]),
                  c.hz, 1e-6); // the other control of the crossover follows
      // Put back for the other control of the pair.
      HostSets(param, start);
    }
    HostSets(kParamXOver1 + c.k, c.hz);
  }
}

TEST_F(RangeControlTest, TypedTextIsKeptWithinTheNeighbours) {
  DoubleClick(134, 109); // the field of crossover 1
  ASSERT_TRUE(EntryOpen());
  Type({IKeyPress("5"), IKeyPress("k"), IKeyPress(KeyCode::Enter)});
  EXPECT_NEAR(Value(kParamXOver1), 699.0, 1e-6);
  EXPECT_NEAR(Shown(fields[0]), 699.0, 1e-6);
}

TEST_F(RangeControlTest, APushedValueBeyondANeighbourIsShownClampedAndNotSentBack) {
  const struct {
    int param;
    double pushed;
    double xover1, xover3; // set first
    double shown;
  } cases[] = {
      {kParamXOver2, 100.0, 200.0, 2500.0, 201.0},
      {kParamXOver2, 9000.0, 200.0, 2500.0, 2499.0},
      {kParamXOver2, 1500.0, 200.0, 2500.0, 1500.0},
      // Neighbours closer than twice the distance: the upper limit wins.
      {kParamXOver2, 300.0, 500.0, 501.0, 500.0},
      {kParamXOver1, 5.0, 10.0, 2500.0, 10.0}, // the range's own minimum
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pushed);
    plugin.GetParam(kParamXOver1)->SetPlainValue(c.xover1);
    plugin.GetParam(kParamXOver3)->SetPlainValue(c.xover3);
    plugin.hostTold.clear();
    plugin.handled.clear();
    HostSets(c.param, c.pushed);
    const int k = c.param - kParamXOver1;
    EXPECT_NEAR(Shown(knobs[k]), c.shown, 1e-6);
    EXPECT_NEAR(Shown(fields[k]), c.shown, 1e-6);
    EXPECT_TRUE(plugin.hostTold.empty());
    EXPECT_TRUE(plugin.handled.empty());
    EXPECT_EQ(Value(c.param), std::max(c.pushed, 10.0)); // the parameter keeps its value
  }
}

} // namespace
