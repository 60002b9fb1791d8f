// The knobs and value fields: drag directions, snapping of stepped
// parameters, wheel steps on them, the value box and its drawing, and the
// text entry they open.

#include "editor/controls/IBKnobMultiControlMT.h"
#include "editor/controls/IVParameterControlMT.h"
#include "editor/controls/KnobGestures.h"
#include "editor/controls/ValueDisplayText.h"
#include "support/ControlsEditor.h"

#include <gtest/gtest.h>

namespace {

using M = MouseModifiers;

// Fixture with helpers that build the two kinds of control used here at fixed places.
class KnobControlTest : public ::testing::Test, public ControlsEditor {
protected:
  // A knob like the output volume knob at its place, with other settings.
  IBKnobMultiControlMT* VolumeKnob(IGraphics& ui, int param = kParamOutputVolume, int direction = 0,
                                   double gearing = 4.0, bool alwaysShow = false,
                                   bool promptDisabled = false) {
    // The knob's value box colour is {128, 36, 36, 36}, which is alpha 128 over grey 36. The
    // drawing tests below check pixels against exactly that blend.
    return Attach(new IBKnobMultiControlMT(300, 373, param, ui.LoadBitmap("knob_vol.png", 31),
                                           kVolumeText, {128, 36, 36, 36}, 10, direction, gearing,
                                           promptDisabled, true, true, 1, alwaysShow, true, 0.0f));
  }
  // The field's rectangle is 58 units wide and 20 high. With gearing 4, a horizontal drag covers
  // the range in 58 * 4 = 232 units and a vertical one in 20 * 4 = 80.
  IVParameterControlMT* DimField(int param = kParamDimDb, int direction = 0,
                                 const TextStyle& style = kDimValueText) {
    return Attach(
        new IVParameterControlMT({430, 445, 488, 465}, param, style, direction, 4.0, false, false));
  }
};

TEST_F(KnobControlTest, DragsFollowTheDirectionOfKnobsAndFields) {
  IBKnobMultiControlMT* knobs[3] = {};
  IVParameterControlMT* fields[2] = {};
  Open([&](IGraphics& ui) {
    for (int d = 0; d < 3; ++d) {
      knobs[d] = VolumeKnob(ui, kParamOutputVolume, d);
      // The three knobs are moved up 120 units apart so their rectangles do not overlap and each
      // drag reaches only its own knob.
      knobs[d]->SetTargetAndDrawRECTs(knobs[d]->GetRECT().Offset(0, -120.0f * d));
    }
    fields[0] = DimField(kParamDimDb, 0);
    fields[1] = DimField(kParamDimDb, 2);
    // The second field is lifted 30 units off the first for the same reason.
    fields[1]->SetTargetAndDrawRECTs(fields[1]->GetRECT().Offset(0, -30));
  });
  const struct {
    IControl* control;
    float dX, dY;
    // Gearing 4 makes a knob's full range 400 units of travel, so 10 units is 10 / 400. The axis
    // not followed by the direction adds nothing: knob 0 ignores its dX and knob 1 its dY.
    double change; // normalised
  } cases[] = {
      {knobs[0], 0, -10, 10.0 / 400},  {knobs[0], 10, 10, -10.0 / 400},     // up raises
      {knobs[1], 10, -30, 10.0 / 400}, {knobs[1], -8, 0, -8.0 / 400},       // right raises
      {knobs[2], 0, 10, 10.0 / 400},   {knobs[2], 0, -10, -10.0 / 400},     // down raises
      {fields[0], 30, -5, 5.0 / 80},                                        // up raises
      {fields[1], 0, -5, 0.0},         {fields[1], 10, 0, 10.0 / (58 * 4)}, // 2 is horizontal
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.control->GetRECT().T << " " << c.dX << " " << c.dY);
    const int param = c.control->GetParamIdx();
    // Every case restarts from the default, so the change measured is the drag's alone.
    HostSets(param, plugin.GetParam(param)->DefaultValue());
    const double before = c.control->GetValue();
    const IRect& r = c.control->GetRECT();
    Drag(r.MW(), r.MH(), c.dX, c.dY);
    // The moves come in single precision, as from a window system.
    EXPECT_NEAR(c.control->GetValue() - before, c.change, 1e-7);
  }
}

TEST_F(KnobControlTest, ADragOnAStepParameterSnapsDownButKeepsItsOwnCourse) {
  // "Processing Mode": 0 to 5 in steps of 1. With gearing 1, 100 units of
  // travel cover the range.
  IBKnobMultiControlMT* knob = nullptr;
  Open([&](IGraphics& ui) { knob = VolumeKnob(ui, kParamProcessingMode, 0, 1.0); });
  HostSets(kParamProcessingMode, 0.0);
  // The press starts the drag; the drag moves below carry only deltas.
  UI().OnMouseDown(350, 423, {.L = true});
  const struct {
    float dY;
    double mode; // the control's value as a plain value
  } moves[] = {{-54, 2.0}, {-5, 2.0}, {-3, 3.0}, {-100, 5.0}, {70, 1.0}};
  for (const auto& m : moves) {
    SCOPED_TRACE(m.dY);
    UI().OnMouseDrag(350, 423, 0, m.dY, {.L = true});
    EXPECT_NEAR(knob->GetValue() * 5.0, m.mode, 1e-9);
    EXPECT_EQ(Value(kParamProcessingMode), m.mode);
  }
  UI().OnMouseUp(350, 423, {});
  // The drag value ran on unsnapped: past the top it stayed at 1.0, and 70 down
  // from there is 1.0 - 0.7 = 0.3, which is 1.5 as a plain value.
  EXPECT_NEAR(knob->GetDragValue(), 0.3, 1e-6);
}

TEST_F(KnobControlTest, AWheelNotchMovesAStepParameterByOneStepWithinItsRange) {
  IBKnobMultiControlMT* knob = nullptr;
  IVParameterControlMT* field = nullptr;
  Open([&](IGraphics& ui) {
    knob = VolumeKnob(ui, kParamProcessingMode);
    field = DimField(kParamProcessingMode);
  });
  const struct {
    // Processing Mode has six values, 0 to 5, so one step is 0.2 normalised and 0.4 is mode 2.
    double start; // normalised, 0.2 per step
    int notches;
    M mod;
    double knobValue, fieldValue;
  } cases[] = {
      {0.4, 1, {}, 0.6, 0.6},
      {0.4, -1, {.S = true}, 0.2, 0.2},
      {0.4, 1, {.C = true}, 0.6, 0.6},
      {0.4, 3, {.S = true, .C = true, .A = true}, 1.0, 1.0},
      {1.0, 1, {}, 1.0, 1.0}, // never beyond the maximum
      {0.0, -1, {}, 0.0, 0.0},
      // Off the grid (2.15): the knob lands on the step grid, the field on
      // three decimals.
      {0.43, 1, {}, 0.6, 0.63},
      {0.43, -1, {}, 0.2, 0.23},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.notches);
    for (IControl* control : {static_cast<IControl*>(knob), static_cast<IControl*>(field)}) {
      // Both controls start from the same normalised value set directly on them.
      control->SetValue(c.start);
      const IRect& r = control->GetRECT();
      Wheel(r.MW(), r.MH(), c.notches, c.mod);
      EXPECT_NEAR(control->GetValue(), control == knob ? c.knobValue : c.fieldValue, 1e-12);
    }
  }
  // The modifiers last only for the wheel event.
  EXPECT_FALSE(knob->GetMouseMods().S || knob->GetMouseMods().C);
}

TEST_F(KnobControlTest, TheValueBoxIsTheEntryTemplatesSizeAlignedInTheKnob) {
  std::vector<IBKnobMultiControlMT*> knobs;
  Open([&](IGraphics& ui) {
    for (int align = 0; align < 3; ++align)
      knobs.push_back(Attach(new IBKnobMultiControlMT(
          104, 28, kParamXOver1, ui.LoadBitmap("knob_xover1.png", 51), kCrossoverText,
          {255, 0, 0, 0}, 6, 0, 16.0, true, false, false, align, false, true, 0.0f)));
  });
  // The box is sized from the text "000000" in the knob's text style. The ASSERTs make sure the
  // measure is not empty, which would make the comparisons below hold trivially.
  const IRect text = UI().MeasureText(kCrossoverText, "000000");
  ASSERT_GT(text.W(), 30.0f);
  ASSERT_GT(text.H(), 10.0f);
  const float left = 134.0f - text.W() / 2;
  // The box is centred at x 134 in every case. Alignment 0 puts its top at 28, 1 centres it on 58
  // and 2 puts its bottom at 88.
  const IRect expected[3] = {{left, 28, left + text.W(), 28 + text.H()},
                             {left, 58 - text.H() / 2, left + text.W(), 58 + text.H() / 2},
                             {left, 88 - text.H(), left + text.W(), 88}};
  for (int align = 0; align < 3; ++align) {
    const IRect r = knobs[static_cast<size_t>(align)]->GetValueTextRect();
    EXPECT_NEAR(r.L, expected[align].L, 1e-4);
    EXPECT_NEAR(r.T, expected[align].T, 1e-4);
    EXPECT_NEAR(r.R, expected[align].R, 1e-4);
    EXPECT_NEAR(r.B, expected[align].B, 1e-4);
  }
}

TEST_F(KnobControlTest, TheValueTextIsTheDisplayTextWithTheUnitWhenAsked) {
  Open([](IGraphics&) {});
  HostSets(kParamOutputVolume, 6.0);
  HostSets(kParamXOver2, 1500.0);
  HostSets(kParamProcessingMode, 5.0);
  // The second argument adds the unit after a space.
  EXPECT_EQ(ValueDisplayText(*plugin.GetParam(kParamOutputVolume), true), "6.0 dB");
  EXPECT_EQ(ValueDisplayText(*plugin.GetParam(kParamOutputVolume), false), "6.0");
  EXPECT_EQ(ValueDisplayText(*plugin.GetParam(kParamXOver2), true), "1500 Hz");
  // No unit, no blank.
  EXPECT_EQ(ValueDisplayText(*plugin.GetParam(kParamProcessingMode), true), "MultiChannel");
}

// The volume knob at scale 2.0 over black: its frame alone until the mouse
// is over it, then the value box on top, which goes away whole.
TEST_F(KnobControlTest, TheValueBoxShowsOnHoverOverTheKnobsFrame) {
  IBKnobMultiControlMT* knob = nullptr;
  Open([&](IGraphics& ui) { knob = VolumeKnob(ui); }, 2.0f);
  // The view runs at scale 2, so pixel coordinates are twice the editor's units.
  HostSets(kParamOutputVolume, 0.0); // frame 16 of 31
  const StoredFrame frame("knob_vol.png", 31, 16);
  const IRect box = knob->GetValueTextRect();
  ASSERT_LT(box.L, 300.0f); // the box is wider than the knob
  // The row through the middle of the box, in pixels.
  const int boxY = static_cast<int>(box.MH() * 2);
  // The box's left end, where no text is: one pixel inside the knob and one
  // outside it.
  const int inside = 602, outside = static_cast<int>(box.L * 2) + 2;
  // Largest green value inside the box, used to detect the white value text.
  auto brightest = [&] {
    int most = 0;
    for (int x = static_cast<int>(box.L * 2); x < static_cast<int>(box.R * 2); ++x)
      for (int y = static_cast<int>(box.T * 2); y < static_cast<int>(box.B * 2); ++y)
        most = std::max(most, Pixel(x, y).G);
    return most;
  };

  UI().Draw();
  // The stored frame is compared at the knob's origin (300, 373) times 2.
  EXPECT_LT(frame.MeanDifference(*this, 600, 746, 2), 0.5);
  const IColor knobPixel = Pixel(inside, boxY);
  // Before hover, the box's left end outside the knob is still black, so nothing but the frame was
  // drawn.
  EXPECT_EQ(Pixel(outside, boxY), (IColor{255, 0, 0, 0}));

  Move(350, 380);
  UI().Draw();
  EXPECT_TRUE(knob->IsHovered());
  // The box colour (36, 36, 36) at alpha 128 over what was there.
  const double a = 128.0 / 255.0;
  EXPECT_NEAR(Pixel(inside, boxY).R, knobPixel.R * (1 - a) + 36 * a, 1.5);
  // Over black, the blend is 36 * 128 / 255, about 18.
  EXPECT_NEAR(Pixel(outside, boxY).R, 36 * a, 1.5);
  EXPECT_GT(brightest(), 240); // white text

  // At x 250 the mouse is off the knob, and the box disappears along with the hover.
  Move(250, 380);
  UI().Draw();
  EXPECT_FALSE(knob->IsHovered());
  EXPECT_LT(frame.MeanDifference(*this, 600, 746, 2), 0.5);
  EXPECT_EQ(Pixel(outside, boxY), (IColor{255, 0, 0, 0}));
}

// With alwaysShowValue the box shows without hover; disabled, the knob draws
// its frame at a quarter, its text at half alpha and the box as before.
TEST_F(KnobControlTest, AKnobThatAlwaysShowsItsValueDimsFrameAndTextWhenDisabled) {
  IBKnobMultiControlMT* knob = nullptr;
  Open([&](IGraphics& ui) { knob = VolumeKnob(ui, kParamOutputVolume, 0, 4.0, true); }, 2.0f);
  const StoredFrame frame("knob_vol.png", 31, 16);
  const IRect box = knob->GetValueTextRect();
  const int boxY = static_cast<int>(box.MH() * 2);
  const int inside = 602;
  const double a = 128.0 / 255.0;
  auto brightest = [&] {
    int most = 0;
    for (int x = 600; x < 800; ++x)
      for (int y = static_cast<int>(box.T * 2); y < static_cast<int>(box.B * 2); ++y)
        most = std::max(most, Pixel(x, y).G);
    return most;
  };
  // The frame's rows above the box.
  const int rowsAbove = static_cast<int>(box.T * 2) - 746 - 1;

  UI().Draw();
  EXPECT_FALSE(knob->IsHovered());
  int rgb[3];
  // The stored frame's own colour at the pixel sampled, given relative to the frame's origin (600,
  // 746).
  frame.RGB(inside - 600, boxY - 746, rgb);
  EXPECT_NEAR(Pixel(inside, boxY).R, rgb[0] * (1 - a) + 36 * a, 1.5);
  EXPECT_LT(frame.MeanDifference(*this, 600, 746, 2, 1.0, rowsAbove), 0.5);
  EXPECT_GT(brightest(), 240);

  knob->SetDisabled(true);
  UI().Draw();
  // The 0.25 factor compares against the frame drawn at a quarter of its brightness.
  EXPECT_LT(frame.MeanDifference(*this, 600, 746, 2, 0.25, rowsAbove), 0.75);
  // The frame dims under the box, but the box colour itself is blended as before.
  EXPECT_NEAR(Pixel(inside, boxY).R, rgb[0] * 0.25 * (1 - a) + 36 * a, 2.0);
  // White text at half alpha comes out near 127, so the brightest green must lie between 120 and
  // 170.
  const int dimmest = brightest();
  EXPECT_GT(dimmest, 120);
  EXPECT_LT(dimmest, 170);
}

TEST_F(KnobControlTest, TheValueFieldDrawsItsTextAtHalfAlphaWhenDisabled) {
  IVParameterControlMT* field = nullptr;
  Open(
      [&](IGraphics&) {
        // White 16-point text, so the brightest pixel at full alpha is near 255.
        field = DimField(kParamDimDb, 0, ControlsEditor::Style(16.0f, kColorWhite));
      },
      2.0f);
  auto brightest = [&] {
    int most = 0;
    for (int x = 860; x < 976; ++x)
      for (int y = 890; y < 930; ++y) most = std::max(most, Pixel(x, y).G);
    return most;
  };
  UI().Draw();
  EXPECT_GT(brightest(), 240);
  field->SetDisabled(true);
  UI().Draw();
  // Half alpha over black gives about 255 / 2.
  EXPECT_NEAR(brightest(), 127, 3);
  // Unbound, it draws nothing.
  field->SetParamIdx(kNoParameter);
  field->SetDirty(false);
  UI().Draw();
  EXPECT_EQ(brightest(), 0);
}

TEST_F(KnobControlTest, ADoubleClickOpensATextEntryThatSetsWhatParses) {
  IBKnobMultiControlMT* knob = nullptr;
  IVParameterControlMT* field = nullptr;
  Open([&](IGraphics& ui) {
    knob = VolumeKnob(ui);
    field = DimField();
  });
  using K = KeyCode;
  const struct {
    std::vector<IKeyPress> keys;
    bool set;
    double knobValue, fieldValue; // plain, when set
  } cases[] = {
      {{IKeyPress("6"), IKeyPress(K::Enter)}, true, 6.0, 0.0}, // the field's maximum is 0
      {{IKeyPress("-"), IKeyPress("9"), IKeyPress(K::Enter)}, true, -9.0, -9.0},
      {{IKeyPress("5"), IKeyPress(K::Escape)}, false, 0, 0},
      {{IKeyPress("a"), IKeyPress("b"), IKeyPress(K::Enter)}, false, 0, 0},
      {{IKeyPress(K::Backspace), IKeyPress(K::Enter)}, false, 0, 0},
  };
  for (const auto& c : cases) {
    for (IControl* control : {static_cast<IControl*>(knob), static_cast<IControl*>(field)}) {
      const int param = control->GetParamIdx();
      SCOPED_TRACE(testing::Message() << param << " " << c.keys.size());
      // Each case starts at -12 with the records cleared, so what follows shows only the entry's
      // effect.
      HostSets(param, -12.0);
      plugin.hostTold.clear();
      plugin.handled.clear();
      const IRect& r = control->GetRECT();
      DoubleClick(r.MW(), r.MH());
      ASSERT_TRUE(EntryOpen());
      ITextEntryControl& entry = *UI().GetTextEntryControl();
      // Over the value box of the knob, over the field itself.
      EXPECT_EQ(entry.GetRECT(), control == knob ? knob->GetValueTextRect() : r);
      // The entry opens showing the current value as its display text.
      EXPECT_EQ(entry.GetEntryText(), "-12.0");
      Type(c.keys);
      EXPECT_FALSE(EntryOpen());
      const double expected = control == knob ? c.knobValue : c.fieldValue;
      EXPECT_EQ(Value(param), c.set ? expected : -12.0);
      // A value that parses is told to the host once and reaches the handler once, under the
      // parameter's index.
      EXPECT_EQ(ToldHost(param).size(), c.set ? 1u : 0u);
      EXPECT_EQ(plugin.handled, c.set ? std::vector<int>{param} : std::vector<int>{});
      // The control's normalised value matches the parameter's, whether or not the entry set it.
      EXPECT_NEAR(control->GetValue(), Normalized(param, Value(param)), 1e-12);
    }
  }
}

TEST_F(KnobControlTest, ATypedValueArrivesAsIfTheMouseWereStillOverItsControl) {
  IBKnobMultiControlMT* knob = nullptr;
  Open([&](IGraphics& ui) {
    // The field is attached before the knob, so their control indices differ.
    DimField();
    knob = VolumeKnob(ui);
  });
  const int knobIdx = UI().GetControlIdx(knob);
  Move(350, 423);
  DoubleClick(350, 423);
  ASSERT_TRUE(EntryOpen());
  // While the entry is open the mouse moves over the field, which changes the mouse-over index.
  Move(459, 455); // over the field while typing
  const int fieldIdx = UI().GetMouseOverIdx();
  ASSERT_NE(fieldIdx, knobIdx);
  int hoveredDuringChange = -2;
  // The hook runs before the parameter changes and records which control counts as hovered at that
  // moment.
  plugin.beforeChange = [&](int) { hoveredDuringChange = UI().GetMouseOverIdx(); };
  Type({IKeyPress("3"), IKeyPress(KeyCode::Enter)});
  EXPECT_EQ(Value(kParamOutputVolume), 3.0);
  EXPECT_EQ(hoveredDuringChange, knobIdx);
  // After the change the real mouse-over index comes back.
  EXPECT_EQ(UI().GetMouseOverIdx(), fieldIdx);
}

TEST_F(KnobControlTest, AStepInUnitsRoundsToItsGridAndMovesOneGridStep) {
  IBKnobMultiControlMT* knob = nullptr;
  Open([&](IGraphics& ui) { knob = VolumeKnob(ui); });
  const struct {
    double plain;
    M mod;
    double notch;
    double result;
  } cases[] = {
      {2.3, {}, 1.0, 3.0},          {2.3, {}, -1.0, 1.0},
      {2.3, {.S = true}, 1.0, 2.4}, {2.34, {.S = true}, -1.0, 2.2},
      {2.3, {.C = true}, 1.0, 6.0}, {2.3, {.S = true, .C = true}, -1.0, 0.0}, // Ctrl first
      {23.6, {}, 1.0, 24.0}, // kept within the range
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.plain << " " << c.mod.S << c.mod.C << " " << c.notch);
    plugin.GetParam(kParamOutputVolume)->SetPlainValue(c.plain);
    StepValueInUnits(*knob, c.mod, c.notch);
    EXPECT_NEAR(knob->GetValue(), Normalized(kParamOutputVolume, c.result), 1e-12);
  }
}

TEST_F(KnobControlTest, TheValueFieldsBoxIsFilledAndFramedWhenAsked) {
  IVParameterControlMT* field = nullptr;
  Open([&](IGraphics&) { field = DimField(); }, 2.0f);
  UI().Draw();
  // Pixel 860 is the field's left edge, 430 times 2, at its middle row. Without a box it is black.
  EXPECT_EQ(Pixel(860, 910), (IColor{255, 0, 0, 0}));
  field->SetDrawBox(true);
  field->SetDirty(false);
  UI().Draw();
  // The default style's 1-unit frame in (200, 200, 200) around the black fill.
  EXPECT_EQ(Pixel(860, 910), (IColor{255, 200, 200, 200}));
  EXPECT_EQ(Pixel(861, 910), (IColor{255, 200, 200, 200}));
  EXPECT_EQ(Pixel(862, 910), (IColor{255, 0, 0, 0}));
}

TEST_F(KnobControlTest, TheEntryTakesTheControlsLengthAndPromptDisabledOpensNothing) {
  IBKnobMultiControlMT* knob = nullptr;
  IBKnobMultiControlMT* silent = nullptr;
  IVParameterControlMT* field = nullptr;
  Open([&](IGraphics& ui) {
    knob = VolumeKnob(ui);
    field = DimField();
    silent = VolumeKnob(ui, kParamOutputVolume, 0, 4.0, false, true);
    // The prompt-disabled knob is moved to its own corner, so a double click there reaches only
    // it.
    silent->SetTargetAndDrawRECTs({0, 0, 100, 100});
  });
  // Twelve characters are typed, more than either entry holds: the knob's entry keeps 10 and the
  // field's 7.
  const std::vector<IKeyPress> twelve(12, IKeyPress("1"));
  for (auto [control, length] :
       {std::pair<IControl*, size_t>{knob, 10}, std::pair<IControl*, size_t>{field, 7}}) {
    DoubleClick(control->GetRECT().MW(), control->GetRECT().MH());
    ASSERT_TRUE(EntryOpen());
    Type(twelve);
    EXPECT_EQ(UI().GetTextEntryControl()->GetEntryText(), std::string(length, '1'));
    // Escape closes the entry before the next control is tried.
    Type({IKeyPress(KeyCode::Escape)});
  }
  // A prompt-disabled knob opens neither a text entry nor a popup menu.
  DoubleClick(50, 50);
  EXPECT_FALSE(EntryOpen());
  EXPECT_FALSE(UI().GetPopupMenuControl()->IsOpen());
}

} // namespace
