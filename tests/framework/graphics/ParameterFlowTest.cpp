// How values travel between controls and the plug-in: set dirty with and
// without the action, pushes from the plug-in side, the disabled state, reset
// to default, and the prompt for a value (menu of display texts or text entry).

#include "GraphicsTestSupport.h"
#include "framework/graphics/IPopupMenu.h"
#include "framework/graphics/IPopupMenuControl.h"
#include "framework/graphics/ITextEntryControl.h"
#include "support/PluginWithEditor.h"

#include <gtest/gtest.h>

namespace {

using namespace graphics_test;

class ParameterFlowTest : public ::testing::Test, public GraphicsTest {};

// knob and field share kFreq while other is bound to kGain, so only field should follow the knob.
TEST_F(ParameterFlowTest, SetDirtyWithTheActionSendsTheValueAndPeersFollow) {
  int actions = 0;
  auto* knob = Attach(new RecordingControl({0, 0, 10, 10}, kFreq));
  auto* field = Attach(new RecordingControl({0, 20, 10, 30}, kFreq));
  auto* other = Attach(new RecordingControl({0, 40, 10, 50}, kGain));
  knob->SetActionFunction([&](IControl*) { ++actions; });
  // Drawing first clears every dirty flag, so the IsDirty checks below see only what SetDirty
  // caused.
  ui.Draw();

  knob->SetValue(1.7); // clamped by set dirty
  knob->SetDirty(true);
  EXPECT_EQ(knob->GetValue(), 1.0);
  ASSERT_EQ(delegate.sent.size(), 1u);
  EXPECT_EQ(delegate.sent[0], std::make_pair(int(kFreq), 1.0));
  // A normalised 1.0 must map to a plain 20000 on the frequency parameter.
  EXPECT_NEAR(delegate.GetParam(kFreq)->Value(), 20000.0, 1e-6);
  EXPECT_EQ(field->GetValue(), 1.0);
  EXPECT_TRUE(field->IsDirty());
  EXPECT_FALSE(other->IsDirty());
  EXPECT_EQ(actions, 1);

  // Without the action: clamp and redraw only.
  knob->SetValue(-0.5);
  knob->SetDirty(false);
  EXPECT_EQ(knob->GetValue(), 0.0);
  EXPECT_EQ(delegate.sent.size(), 1u);
  EXPECT_EQ(field->GetValue(), 1.0);
  EXPECT_EQ(actions, 1);
}

// With two bound parameters, SetDirty(true) sends both in value-index order; passing value index 1
// sends only kGain's value.
TEST_F(ParameterFlowTest, EveryBoundValueIsSentOrOnlyTheOneAsked) {
  auto* pair = Attach(new IControl({0, 0, 10, 10}, {kFreq, kGain}));
  pair->SetValue(0.25, 0);
  pair->SetValue(0.75, 1);
  pair->SetDirty(true);
  EXPECT_EQ(delegate.sent, (std::vector<std::pair<int, double>>{{kFreq, 0.25}, {kGain, 0.75}}));
  delegate.sent.clear();
  pair->SetDirty(true, 1);
  EXPECT_EQ(delegate.sent, (std::vector<std::pair<int, double>>{{kGain, 0.75}}));
}

TEST_F(ParameterFlowTest, PushedValuesReachControlsUnlessTheMouseHoldsThem) {
  auto* held = Attach(new RecordingControl({0, 0, 10, 10}, kFreq));
  auto* free = Attach(new RecordingControl({20, 0, 30, 10}, kFreq));
  ui.Draw();

  // The press at (5, 5) falls on held only, making it the control the mouse holds, so the push of
  // 0.5, flagged as normalised, skips it.
  ui.OnMouseDown(5, 5, {.L = true});
  delegate.SendParameterValueFromDelegate(kFreq, 0.5, true);
  EXPECT_EQ(held->GetValue(), 0.0);
  EXPECT_FALSE(held->IsDirty());
  EXPECT_EQ(free->GetValue(), 0.5);
  EXPECT_TRUE(free->IsDirty());
  ui.OnMouseUp(5, 5, {});

  // A plain value is normalised; an unchanged one asks for no redraw.
  ui.Draw();
  // 20.0 passed as a plain value normalises to 0.0; free changes from 0.5 and goes dirty, while
  // held, released by now, already holds 0.0 and stays clean; nothing is sent back to the
  // delegate.
  delegate.SendParameterValueFromDelegate(kFreq, 20.0, false);
  EXPECT_EQ(held->GetValue(), 0.0);
  EXPECT_FALSE(held->IsDirty());
  EXPECT_EQ(free->GetValue(), 0.0);
  EXPECT_TRUE(free->IsDirty());
  EXPECT_TRUE(delegate.sent.empty());
}

TEST_F(ParameterFlowTest, DisabledControlsDrawFadedAndLetTheMouseThrough) {
  auto* below = Attach(new RecordingControl({0, 0, 50, 50}));
  // above is white, lies over below at (5, 5), and draws at a quarter weight once disabled.
  auto* above = Attach(new RecordingControl({0, 0, 20, 20}, kNoParameter, kColorWhite));
  above->SetDisabled(true);
  EXPECT_EQ(above->GetBlend().weight, 0.25f);
  ui.Draw();
  // A quarter of white over the grey below.
  const IColor faded = Pixel(5, 5);
  // The expected red channel assumes below draws with red 60: 60 + 195 / 4 gives about 108.
  EXPECT_NEAR(faded.R, 60 + (255 - 60) / 4, 1);
  // The press passes through the disabled control to below.
  ui.OnMouseDown(5, 5, {.L = true});
  EXPECT_TRUE(above->calls.back() == "attached");
  EXPECT_EQ(below->calls.back(), "down");

  above->SetDisabled(false);
  EXPECT_EQ(above->GetBlend().weight, 1.0f);
  ui.Draw();
  EXPECT_EQ(Pixel(5, 5), kColorWhite);
}

TEST_F(ParameterFlowTest, ResetToDefaultSendsTheDefault) {
  auto* gain = Attach(new RecordingControl({}, kGain));
  gain->SetValueToDefault();
  // The default is a plain -18 on kGain, compared after normalising, and it is sent to the
  // delegate once.
  const double expected = delegate.GetParam(kGain)->NormalizeValue(-18.0);
  EXPECT_DOUBLE_EQ(gain->GetValue(), expected);
  ASSERT_EQ(delegate.sent.size(), 1u);
  EXPECT_DOUBLE_EQ(delegate.sent[0].second, expected);
}

TEST_F(ParameterFlowTest, ListParametersPromptWithTheirDisplayTexts) {
  // kMode has four entries, with "Right" at index 2 and the current value at index 1.
  auto* popup = Attach(new RecordingControl({50, 10, 100, 30}, kMode));
  popup->SetPromptDisabled(false);
  popup->PromptUserInput();
  IPopupMenuControl* menuControl = ui.GetPopupMenuControl();
  ASSERT_NE(menuControl, nullptr);
  ASSERT_EQ(menuControl->GetState(), 1);
  IPopupMenu* menu = menuControl->GetOpenMenu(0);
  ASSERT_EQ(menu->NItems(), 4);
  EXPECT_EQ(menu->GetItem(2)->GetText(), "Right");
  // The current value, 1 "Left", is marked.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(menu->GetItem(i)->GetChecked(), i == 1) << i;

  const IRect right = menuControl->GetItemRect(0, 2);
  Click(right.MW(), right.MH());
  EXPECT_EQ(menuControl->GetState(), 0);
  // Index 2 of four entries normalises to 2 / (4 - 1); the plain value is the index itself.
  EXPECT_DOUBLE_EQ(popup->GetValue(), 2.0 / 3.0);
  EXPECT_EQ(delegate.GetParam(kMode)->Value(), 2.0);

  // Choosing the current entry sends nothing.
  delegate.sent.clear();
  // The value is already 2 now, so picking item 2 again changes nothing and sends nothing.
  popup->PromptUserInput();
  const IRect same = menuControl->GetItemRect(0, 2);
  Click(same.MW(), same.MH());
  EXPECT_TRUE(delegate.sent.empty());
}

TEST_F(ParameterFlowTest, PromptDoesNothingWhenDisabledOrUnbound) {
  auto* unbound = Attach(new RecordingControl({0, 0, 10, 10}));
  auto* disabled = Attach(new RecordingControl({0, 0, 10, 10}, kFreq));
  unbound->SetPromptDisabled(false);
  unbound->PromptUserInput();
  disabled->PromptUserInput(); // prompts are off by default
  // Either no text entry or menu control exists yet, or it is closed.
  EXPECT_TRUE(ui.GetTextEntryControl() == nullptr || !ui.GetTextEntryControl()->IsOpen());
  EXPECT_TRUE(ui.GetPopupMenuControl() == nullptr || !ui.GetPopupMenuControl()->IsOpen());
}

// A text entry opened on the frequency: what it shows, and what confirming,
// cancelling and unreadable text do.
TEST_F(ParameterFlowTest, OtherParametersPromptWithATextEntry) {
  auto* field = Attach(new RecordingControl({50, 10, 100, 30}, kFreq));
  field->SetPromptDisabled(false);
  field->SetTextEntryLength(6);
  delegate.GetParam(kFreq)->SetPlainValue(1500.0);

  // Each case lists the keys typed, whether a value should be sent, and the plain value expected
  // afterwards: "2k5" is read as 2500, Escape cancels, "abc", "nan" and an emptied entry are
  // refused, and 99999 is clamped to the 20000 maximum.
  const struct {
    std::vector<IKeyPress> keys;
    bool sent;
    double plain;
  } cases[] = {
      {{IKeyPress("2"), IKeyPress("k"), IKeyPress("5"), IKeyPress(KeyCode::Enter)}, true, 2500.0},
      {{IKeyPress("7"), IKeyPress("5"), IKeyPress(KeyCode::Escape)}, false, 1500.0},
      {{IKeyPress("a"), IKeyPress("b"), IKeyPress("c"), IKeyPress(KeyCode::Enter)}, false, 1500.0},
      {{IKeyPress("n"), IKeyPress("a"), IKeyPress("n"), IKeyPress(KeyCode::Enter)}, false, 1500.0},
      {{IKeyPress(KeyCode::Backspace), IKeyPress(KeyCode::Enter)}, false, 1500.0},
      {{IKeyPress("9"), IKeyPress("9"), IKeyPress("9"), IKeyPress("9"), IKeyPress("9"),
        IKeyPress(KeyCode::Enter)},
       true,
       20000.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plain);
    // The delegate and the control are both reset to 1500 and the sent list is cleared, so each
    // case starts from the same state.
    delegate.GetParam(kFreq)->SetPlainValue(1500.0);
    field->SetValue(delegate.GetParam(kFreq)->NormalizeValue(1500.0));
    delegate.sent.clear();
    field->PromptUserInput();
    ITextEntryControl* entry = ui.GetTextEntryControl();
    ASSERT_TRUE(entry != nullptr && entry->IsOpen());
    EXPECT_EQ(entry->GetEntryText(), "1500"); // a number, no unit
    EXPECT_EQ(entry->GetRECT(), field->GetRECT());
    // Keys go to the editor, and the open entry takes them; each case ends with Enter or Escape,
    // which closes it.
    for (const IKeyPress& key : c.keys) ui.OnKeyDown(0, 0, key);
    EXPECT_FALSE(entry->IsOpen());
    EXPECT_EQ(delegate.sent.empty(), !c.sent);
    EXPECT_NEAR(delegate.GetParam(kFreq)->Value(), c.plain, 1e-6);
  }
}

TEST_F(ParameterFlowTest, AClickElsewhereCancelsTheEntryAndGoesNoFurther) {
  auto* field = Attach(new RecordingControl({50, 10, 100, 30}, kFreq));
  auto* other = Attach(new RecordingControl({0, 50, 40, 90}, kSwitch));
  field->SetPromptDisabled(false);
  field->PromptUserInput();
  ui.OnKeyDown(0, 0, IKeyPress("5"));
  // The click at (10, 60) falls on other, yet other only shows "attached": the click cancels the
  // entry, drops the typed 5 and goes no further.
  Click(10, 60);
  EXPECT_FALSE(ui.GetTextEntryControl()->IsOpen());
  EXPECT_TRUE(delegate.sent.empty());
  EXPECT_EQ(other->calls.back(), "attached");
}

// The framework's send path on the real plug-in: the host is told and the
// handler runs with the source "UI".
TEST(ParameterFlowOnThePlugin, AControlChangeReachesTheHostAndTheHandler) {
  PluginWithEditor p;
  p.OpenEditor();
  IControl* dim = p.ControlOf(kParamDimOn);
  // handlerCalls is read before the change, so exactly one extra call is counted.
  const int callsBefore = p.plugin.handlerCalls;
  dim->SetValue(1.0);
  dim->SetDirty(true);
  EXPECT_EQ(p.plugin.settings.dimOn, 1);
  EXPECT_EQ(p.plugin.handlerCalls, callsBefore + 1);
  ASSERT_FALSE(p.plugin.hostTold.empty());
  EXPECT_EQ(p.plugin.hostTold.back(), std::make_pair(int(kParamDimOn), 1.0));
}

} // namespace
