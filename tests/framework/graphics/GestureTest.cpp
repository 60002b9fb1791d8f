// Host gestures: the changes a control makes while it holds the mouse reach
// the host between one begin and one end per parameter; changes made without
// the mouse held are single edits, which the plug-in base wraps itself.

#include "GraphicsTestSupport.h"
#include "framework/graphics/IKnobControlBase.h"
#include "framework/graphics/ISwitchControlBase.h"

#include <gtest/gtest.h>

namespace {

using namespace graphics_test;
using Told = std::vector<std::string>;

class GestureTest : public ::testing::Test, public GraphicsTest {
protected:
  GestureTest() {
    knob = Attach(new IKnobControlBase({0, 0, 50, 50}, kGain));
    toggle = Attach(new ISwitchControlBase({60, 0, 90, 30}, kSwitch));
    // A control with two parameters, one per half.
    pair = Attach(new IControl({100, 0, 200, 50}, {kFreq, kMode}));
  }
  IKnobControlBase* knob;
  ISwitchControlBase* toggle;
  IControl* pair;
};

TEST_F(GestureTest, ADragIsOneGestureFromTheFirstChangeToTheRelease) {
  ui.OnMouseDown(25, 25, {.L = true});
  EXPECT_TRUE(delegate.told.empty()); // a press that changes nothing tells nothing
  for (float y : {20.0f, 15.0f, 10.0f}) ui.OnMouseDrag(25, y, 0, -5, {.L = true});
  EXPECT_TRUE(ui.InParamGesture(kGain));
  ui.OnMouseUp(25, 10, {});
  EXPECT_EQ(delegate.told, (Told{"begin 3", "send 3", "send 3", "send 3", "end 3"}));
  EXPECT_FALSE(ui.InParamGesture(kGain));
}

TEST_F(GestureTest, AClickIsAGestureAndChangesWithoutTheMouseAreNot) {
  Click(70, 10);
  EXPECT_EQ(delegate.told, (Told{"begin 2", "send 2", "end 2"}));
  delegate.told.clear();
  ui.OnMouseWheel(25, 25, {}, 2);
  knob->SetValueFromUserInput(0.9);
  EXPECT_EQ(delegate.told, (Told{"send 3", "send 3", "send 3"}));
}

TEST_F(GestureTest, EveryParameterOfAHeldControlHasItsOwnGesture) {
  ui.OnMouseDown(150, 25, {.L = true});
  pair->SetValue(0.5, 0);
  pair->SetValue(0.5, 1);
  pair->SetDirty(true);
  pair->SetDirty(true, 1);
  ui.OnMouseUp(150, 25, {});
  EXPECT_EQ(delegate.told,
            (Told{"begin 0", "send 0", "begin 1", "send 1", "send 1", "end 0", "end 1"}));
}

TEST_F(GestureTest, AGestureEndsWhenTheDragIsCutShort) {
  // By a message box, which takes the mouse away.
  ui.OnMouseDown(25, 25, {.L = true});
  ui.OnMouseDrag(25, 20, 0, -5, {.L = true});
  ui.ShowMessageBox("text", "caption", 0);
  EXPECT_EQ(delegate.told, (Told{"begin 3", "send 3", "end 3"}));
  // By closing the editor in the middle of a drag.
  delegate.told.clear();
  IGraphics& reopened = OpenEditor(1.0f);
  IControl* k = reopened.AttachControl(new IKnobControlBase({0, 0, 50, 50}, kGain));
  ASSERT_NE(k, nullptr);
  reopened.OnMouseDown(25, 25, {.L = true});
  reopened.OnMouseDrag(25, 20, 0, -5, {.L = true});
  delegate.CloseEditor();
  EXPECT_EQ(delegate.told, (Told{"begin 3", "send 3", "end 3"}));
}

} // namespace
