// The framework's control bases: the switch's steps, the knob's drag and
// wheel, and the bitmap switch and knob built from a film strip.

#include "GraphicsTestSupport.h"
#include "framework/graphics/IBKnobControl.h"
#include "framework/graphics/IBSwitchControl.h"

#include <gtest/gtest.h>

namespace {

using namespace graphics_test;

class ControlBasesTest : public ::testing::Test, public GraphicsTest {};

TEST_F(ControlBasesTest, ASwitchStepsThroughItsStatesAndWrapsToTheFirst) {
  const struct {
    int states;
    std::vector<double> values;
  } cases[] = {
      {2, {1.0, 0.0, 1.0}}, {4, {1.0 / 3, 2.0 / 3, 1.0, 0.0}}, {1, {1.0, 0.0}}, {0, {1.0, 0.0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.states);
    auto* sw = Attach(new ISwitchControlBase({0, 0, 20, 20}, kSwitch, nullptr, c.states));
    for (double expected : c.values) {
      Click(5, 5);
      EXPECT_NEAR(sw->GetValue(), expected, 1e-9);
      // The switch acts on the click alone, so it must not still be pressed after the mouse is
      // released.
      EXPECT_FALSE(sw->IsPressed());
    }
    ui.RemoveAllControls();
  }
  // Each click sends the new value.
  delegate.sent.clear();
  Attach(new ISwitchControlBase({0, 0, 20, 20}, kSwitch));
  ui.OnMouseDown(5, 5, {.L = true});
  // The double click stands in for a second press. Both presses must send their values, first 1.0
  // and then 0.0.
  ui.OnMouseDblClick(5, 5, {.L = true}); // a second click
  EXPECT_EQ(delegate.sent, (std::vector<std::pair<int, double>>{{kSwitch, 1.0}, {kSwitch, 0.0}}));
}

TEST_F(ControlBasesTest, AKnobDragFollowsItsDirectionAndGearing) {
  const struct {
    KnobDirection direction;
    float dX, dY;
    double value;
  } cases[] = {{KnobDirection::Vertical, 0, -10, 10.0 / 40 / 2}, // up raises
               {KnobDirection::Vertical, 0, 10, 0.0},            // clamped
               {KnobDirection::VerticalReversed, 0, 10, 10.0 / 40 / 2},
               {KnobDirection::Horizontal, 20, 0, 20.0 / 80 / 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    auto* knob = Attach(new IKnobControlBase({10, 10, 90, 50}, kFreq, c.direction, 2.0));
    ui.OnMouseDown(50, 30, {.L = true});
    EXPECT_TRUE(knob->IsPressed());
    // The move is split into two half-deltas, so the expected value only comes out if the knob
    // adds up each drag's delta.
    ui.OnMouseDrag(50 + c.dX / 2, 30 + c.dY / 2, c.dX / 2, c.dY / 2, {.L = true});
    ui.OnMouseDrag(50 + c.dX, 30 + c.dY, c.dX / 2, c.dY / 2, {.L = true});
    ui.OnMouseUp(50 + c.dX, 30 + c.dY, {});
    EXPECT_NEAR(knob->GetValue(), c.value, 1e-9);
    EXPECT_FALSE(knob->IsPressed());
    ui.RemoveAllControls();
  }
}

TEST_F(ControlBasesTest, AKnobWheelNotchIsAHundredth) {
  auto* knob = Attach(new IKnobControlBase({10, 10, 90, 50}, kFreq));
  ui.OnMouseWheel(50, 30, {}, 3);
  EXPECT_NEAR(knob->GetValue(), 0.03, 1e-12);
  // Starting from 0.03, five notches down would give -0.02, so the value is expected to clamp at
  // 0.
  ui.OnMouseWheel(50, 30, {}, -5);
  EXPECT_EQ(knob->GetValue(), 0.0);
}

TEST_F(ControlBasesTest, BitmapControlsTakeTheFrameSizeAndDrawTheirValuesFrame) {
  const IBitmap strip = ui.LoadBitmap("strip.png", 4);
  auto* sw = Attach(new IBSwitchControl(20, 30, strip, kMode));
  auto* knob = Attach(new IBKnobControl(40, 30, strip, kFreq));
  // A bitmap control takes the 10 x 5 frame size at the position it is given.
  EXPECT_EQ(sw->GetRECT(), IRect(20, 30, 30, 35));
  EXPECT_EQ(sw->GetNumStates(), 4);
  EXPECT_EQ(knob->GetRECT(), IRect(40, 30, 50, 35));
  knob->SetValue(0.5);
  Click(25, 32);
  ui.Draw();
  // The click moves the switch from state 0 to state 1, which shows frame 2 (green). The knob at
  // 0.5 shows frame 3 (blue).
  EXPECT_EQ(Pixel(25, 32), kGreen); // second state, second frame
  EXPECT_EQ(Pixel(45, 32), kBlue);

  // A new scale: the switch loads its bitmap again and still draws crisply.
  ui.Resize(200, 100, 2.0f);
  ui.Draw();
  EXPECT_EQ(sw->GetBitmap().GetImage(), strip.GetImage());
  // At scale 2, device pixel (50, 64) is design point (25, 32), still inside the switch.
  EXPECT_EQ(Pixel(50, 64), kGreen);
}

} // namespace
