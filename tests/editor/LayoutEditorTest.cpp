// The editor as the plug-in builds it: the control list with its classes,
// rectangles, parameters, tags and tooltips, the set-up around it, the same
// list after a re-open, and what the layout's settings make the controls do.

#include "editor/LayoutEditor.h"
#include "editor/EditorGraphics.h"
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
#include "framework/graphics/ICornerResizerControl.h"
#include "framework/graphics/IPopupMenuControl.h"
#include "framework/graphics/ITextEntryControl.h"
#include "framework/graphics/ImageDrawingSurface.h"
#include "support/PluginWithEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace {

// One row of the expected control list: the control's exact class, its rectangle in unscaled
// editor units, its parameter index and tag (-1 where it has none), and its tooltip text.
struct Expected {
  // Held by reference because std::type_info cannot be copied; typeid results live for the whole
  // program, so the reference stays valid.
  const std::type_info& type;
  IRect rect;
  int param;
  int tag;
  const char* tooltip;
};

using Hidden = IVParameterControlHiddenMT;
using Switch = IBSwitchControlMT;
using Popup = IBPopupMenuMT;

// Rows are in attach order, so row i is compared with UI().GetControl(i). Later tests pick
// controls by these positions: 13 is the "LF mute" switch, 23 to 27 the route popups, 32 and 33
// the second crossover knob and its field, and 40 the side-chain monitor switch.
const std::vector<Expected>& ControlList() {
  // Built once, on the first call, and shared by every test and every re-open check.
  static const std::vector<Expected> list = {
      {typeid(Hidden), {0, 0, 0, 0}, 0, -1, ""},
      {typeid(Hidden), {0, 0, 0, 0}, 1, -1, ""},
      {typeid(Hidden), {0, 0, 0, 0}, 29, -1, ""},
      {typeid(Hidden), {0, 0, 0, 0}, 31, -1, ""},
      {typeid(IBBitmapControlMT), {0, 0, 548, 520}, -1, -1, ""},
      {typeid(IBInfoMenuMT), {34, 95, 58, 119}, -1, 1, "Plugin info and options"},
      {typeid(IBUpdateControlMT), {65, 95, 89, 119}, -1, -1, "Click to check for updates"},
      {typeid(Switch), {461, 28, 502, 94}, 2, -1, "Bypass off/on (key m)"},
      {typeid(Switch), {424, 373, 494, 435}, 20, -1, "Dim off/on (key p)"},
      {typeid(IVParameterControlMT), {430, 445, 488, 465}, 21, -1, "Dim val"},
      {typeid(IBKnobMultiControlMT), {300, 373, 400, 473}, 22, -1, "Output volume"},
      {typeid(Popup), {47, 377, 153, 403}, 3, -1, "Processing mode"},
      {typeid(Popup), {47, 437, 153, 463}, 8, -1, "Filter slope"},
      {typeid(Switch), {43, 132, 131, 220}, 9, 5, "LF mute (key q)"},
      {typeid(Switch), {136, 132, 224, 220}, 10, 6, "LMF mute (key w)"},
      {typeid(Switch), {229, 132, 317, 220}, 11, 7, "MF mute (key e)"},
      {typeid(Switch), {322, 132, 410, 220}, 12, 8, "HMF mute (key r)"},
      {typeid(Switch), {415, 132, 503, 220}, 13, 9, "HF mute (key t)"},
      {typeid(Switch), {43, 230, 131, 318}, 14, 10, "LF solo (key a)"},
      {typeid(Switch), {136, 230, 224, 318}, 15, 11, "LMF solo (key s)"},
      {typeid(Switch), {229, 230, 317, 318}, 16, 12, "MF solo (key d)"},
      {typeid(Switch), {322, 230, 410, 318}, 17, 13, "HMF solo (key f)"},
      {typeid(Switch), {415, 230, 503, 318}, 18, 14, "HF solo (key g)"},
      {typeid(Popup), {57, 325, 109, 339}, 24, -1, "CH route 1"},
      {typeid(Popup), {151, 325, 203, 339}, 25, -1, "CH route 2"},
      {typeid(Popup), {245, 325, 297, 339}, 26, -1, "CH route 3"},
      {typeid(Popup), {339, 325, 391, 339}, 27, -1, "CH route 4"},
      {typeid(Popup), {433, 325, 485, 339}, 28, -1, "CH route 5"},
      {typeid(Switch), {179, 349, 284, 367}, 23, -1, "Monitor placement"},
      {typeid(IBRadioButtonsControl4), {179, 371, 284, 476}, 19, -1, "Monitor mode (keys i,o,k,l)"},
      {typeid(IBKnobMultiControlRangeMT), {104, 28, 164, 88}, 4, -1, "XOver1 freq."},
      {typeid(IVParameterControlRangeMT), {104, 99, 164, 119}, 4, -1, "XOver1 freq."},
      {typeid(IBKnobMultiControlRangeMT), {197, 28, 257, 88}, 5, -1, "XOver2 freq."},
      {typeid(IVParameterControlRangeMT), {197, 99, 257, 119}, 5, -1, "XOver2 freq."},
      {typeid(IBKnobMultiControlRangeMT), {290, 28, 350, 88}, 6, -1, "XOver3 freq."},
      {typeid(IVParameterControlRangeMT), {290, 99, 350, 119}, 6, -1, "XOver3 freq."},
      {typeid(IBKnobMultiControlRangeMT), {383, 28, 443, 88}, 7, -1, "XOver4 freq."},
      {typeid(IVParameterControlRangeMT), {383, 99, 443, 119}, 7, -1, "XOver4 freq."},
      {typeid(Switch), {289, 360, 309, 392}, 30, -1, "Swap left/right off/on (key n)"},
      {typeid(Switch), {320, 476, 340, 508}, 32, -1, "Enable side chain off/on"},
      {typeid(Switch), {352, 476, 372, 508}, 33, -1, "Monitor side chain off/on (key h)"},
  };
  return list;
}

// The editor the plug-in itself installs.
class LayoutEditorTest : public ::testing::Test, public PluginWithEditor {
protected:
  // Both factories are installed before any test opens the editor, so each editor here gets its
  // graphics from CreateEditorGraphics and its controls from LayoutEditor, unless a test replaces
  // the layout function first.
  LayoutEditorTest() {
    plugin.SetMakeGraphicsFunc([this] { return CreateEditorGraphics(plugin); });
    plugin.SetLayoutFunc([this](IGraphics* ui) { LayoutEditor(&plugin, ui); });
  }
  void CheckControlList() {
    // Asserted, not expected, so a short list stops the test before the loop indexes past either
    // list.
    ASSERT_EQ(UI().NControls(), 41);
    for (int i = 0; i < 41; ++i) {
      // Names the failing position in every failure inside this iteration.
      SCOPED_TRACE(i);
      const Expected& e = ControlList()[static_cast<size_t>(i)];
      const IControl& c = *UI().GetControl(i);
      // typeid on the reference gives the most-derived class, so a control of a subclass of the
      // expected class fails here; the printed name shows what was found.
      EXPECT_EQ(typeid(c), e.type) << typeid(c).name();
      EXPECT_EQ(c.GetRECT(), e.rect);
      EXPECT_EQ(c.GetParamIdx(), e.param);
      EXPECT_EQ(c.GetTag(), e.tag);
      EXPECT_EQ(c.GetGroup(), "");
      EXPECT_EQ(c.GetTooltip(), e.tooltip);
    }
    // Index 6 is the IBUpdateControlMT row of the table.
    EXPECT_EQ(plugin.updateControlIndex, 6);
  }
  // The move comes first so the pointer is over the target when the button goes down, as in a real
  // click; the default is a plain left click, and a caller adds modifiers such as shift.
  void Click(float x, float y, MouseModifiers mod = {.L = true}) {
    UI().OnMouseMove(x, y, {});
    UI().OnMouseDown(x, y, mod);
    UI().OnMouseUp(x, y, mod);
  }
  // The null check matters where the layout did not run and no text entry control exists.
  bool TextEntryOpen() {
    return UI().GetTextEntryControl() != nullptr && UI().GetTextEntryControl()->IsOpen();
  }
  // Sums R, G and B over every pixel of the rectangle, with its edges truncated to whole pixels.
  // Only differences between two draws are compared, never a fixed value; a 100 by 100 knob has
  // 10,000 pixels at no more than 765 each, so the sum stays below 7,650,001.
  long Brightness(const IRect& r) {
    // Assumes the editor's graphics draws into an ImageDrawingSurface.
    auto& image = static_cast<ImageDrawingSurface&>(UI().GetDrawingSurface());
    long sum = 0;
    for (int y = static_cast<int>(r.T); y < static_cast<int>(r.B); ++y)
      for (int x = static_cast<int>(r.L); x < static_cast<int>(r.R); ++x) {
        const IColor c = image.PixelAt(x, y);
        sum += c.R + c.G + c.B;
      }
    return sum;
  }
};

TEST_F(LayoutEditorTest, AttachesTheControlsInTheirOrder) {
  OpenEditor();
  CheckControlList();
  EXPECT_TRUE(plugin.layoutDone);
  // The graphics: the plug-in's design size at the editor scale, 60 frames per second.
  EXPECT_EQ(UI().Width(), 548);
  EXPECT_EQ(UI().Height(), 520);
  EXPECT_EQ(UI().FPS(), 60);
  EXPECT_EQ(UI().GetDrawScale(), 1.0f);
}

TEST_F(LayoutEditorTest, SetsUpTheEditorAroundTheControls) {
  OpenEditor();
  EXPECT_NE(UI().GetTextEntryControl(), nullptr);
  ASSERT_NE(UI().GetPopupMenuControl(), nullptr);
  const TextStyle& menuText = UI().GetPopupMenuControl()->GetText();
  EXPECT_STREQ(menuText.font, "Roboto-Regular");
  EXPECT_EQ(menuText.size, 19.0f);
  EXPECT_EQ(menuText.valign, TextVAlign::Top);
  EXPECT_FALSE(UI().MultiTouchEnabled());
  EXPECT_TRUE(UI().MouseOverEnabled());
  // The scale limits are the range of "GUI Scale".
  EXPECT_EQ(UI().GetMinScale(), 0.5f);
  EXPECT_EQ(UI().GetMaxScale(), 3.0f);
  // The corner resizer, built one unit inside the corner, sits flush once registered.
  auto* resizer = dynamic_cast<IBCornerResizerControlMT*>(UI().GetCornerResizer());
  ASSERT_NE(resizer, nullptr);
  // The width 548 - 532 = 16 matches GetSize, and the right and bottom edges meet the editor's 548
  // by 520 size.
  EXPECT_EQ(resizer->GetRECT(), IRect(532, 504, 548, 520));
  EXPECT_EQ(UI().GetResizeMode(), IGraphics::ResizeMode::Scale);
  EXPECT_EQ(resizer->GetSize(), 16.0f);
  // Its registration reported the editor's scale: unchanged, so nothing was sent.
  EXPECT_TRUE(plugin.hostTold.empty());
}

TEST_F(LayoutEditorTest, LoadsTheThreeFontsThoughOnlyTwoAreUsed) {
  OpenEditor();
  // Same size and text for each font, so any width difference comes from the font face alone.
  auto width = [this](const char* font) {
    return UI().MeasureText(TextStyle(14.0f, kColorBlack, font), "Mixing 0123").W();
  };
  const float normal = width("Verdana Normal");
  // Three pairwise differences show that each name reaches its own face rather than a shared
  // fallback.
  EXPECT_NE(normal, width("Verdana Bold"));
  EXPECT_NE(normal, width("Roboto-Regular"));
  EXPECT_NE(width("Verdana Bold"), width("Roboto-Regular"));
}

TEST_F(LayoutEditorTest, GivesTheValueControlsTheirTextStyles) {
  OpenEditor();
  // Positions from the control list: 9 is "Dim val", 10 the output knob, and 30 and 31, 36 and 37
  // the first and fourth crossover knobs with their fields. The knob alone has white text; the
  // crossover pairs use size 14.
  const struct {
    int index;
    float size;
    IColor colour;
  } cases[] = {{9, 16, {255, 64, 63, 65}},  {10, 16, {255, 255, 255, 255}},
               {30, 14, {255, 64, 63, 65}}, {31, 14, {255, 64, 63, 65}},
               {36, 14, {255, 64, 63, 65}}, {37, 14, {255, 64, 63, 65}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    const TextStyle& t = UI().GetControl(c.index)->GetText();
    EXPECT_STREQ(t.font, "Verdana Bold");
    EXPECT_EQ(t.size, c.size);
    EXPECT_EQ(t.color, c.colour);
    EXPECT_EQ(t.entryBGColor, IColor(255, 255, 255, 255));
    EXPECT_EQ(t.entryFGColor, IColor(255, 0, 0, 0));
    EXPECT_EQ(t.align, TextAlign::Center);
    EXPECT_EQ(t.valign, TextVAlign::Middle);
  }
  EXPECT_EQ(UI().GetControl(10)->GetTextEntryLength(), 10);
  EXPECT_EQ(UI().GetControl(30)->GetTextEntryLength(), 6);
}

TEST_F(LayoutEditorTest, ALayoutOnAGraphicsWithControlsDoesNothing) {
  plugin.SetLayoutFunc([this](IGraphics* ui) {
    ui->AttachControl(new IControl(IRect(0, 0, 10, 10)));
    LayoutEditor(&plugin, ui);
  });
  // Tooltips are switched off before the open, so tooltips still being enabled afterwards proves
  // the state update never ran.
  plugin.tooltipsOn = 0;
  OpenEditor();
  EXPECT_EQ(UI().NControls(), 1);
  EXPECT_EQ(UI().GetCornerResizer(), nullptr);
  EXPECT_EQ(UI().GetTextEntryControl(), nullptr);
  EXPECT_FALSE(UI().MouseOverEnabled());
  EXPECT_FALSE(plugin.layoutDone);
  // UpdateControlStates did not run: the tooltip setting was not applied.
  EXPECT_TRUE(UI().TooltipsEnabled());
  // No key handler.
  Change(kParamKeyboardControl, 1.0);
  // Keyboard control is on, yet "q" is not handled and the first mute stays 0.
  EXPECT_FALSE(UI().OnKeyDown(5, 5, IKeyPress("q")));
  EXPECT_EQ(Value(kParamMuteFirst), 0.0);

  // And on the editor's own graphics, a second layout adds nothing.
  plugin.SetLayoutFunc([this](IGraphics* ui) { LayoutEditor(&plugin, ui); });
  OpenEditor();
  // A second LayoutEditor call on the editor's own, already populated graphics leaves the count at
  // 41.
  LayoutEditor(&plugin, &UI());
  EXPECT_EQ(UI().NControls(), 41);
}

TEST_F(LayoutEditorTest, AReopenedEditorHasTheSameControlsAndItsLastScale) {
  OpenEditor();
  // Only the scale changes; the size stays 548 by 520.
  UI().Resize(548, 520, 1.5f);
  CloseEditor();
  EXPECT_FALSE(plugin.editorOpen);
  // Cleared so that the check of 6 below proves the re-open recorded the index again.
  plugin.updateControlIndex = -1;
  OpenEditor();
  EXPECT_TRUE(plugin.editorOpen);
  CheckControlList();
  EXPECT_EQ(UI().GetDrawScale(), 1.5f);
  // The resizer keeps its unscaled rectangle at scale 1.5.
  EXPECT_EQ(UI().GetCornerResizer()->GetRECT(), IRect(532, 504, 548, 520));
  // Opened again without a close: the open editor is closed first.
  OpenEditor();
  EXPECT_TRUE(plugin.editorOpen);
  CheckControlList();
}

TEST_F(LayoutEditorTest, TheEditorOpensAtTheScaleOfGuiScale) {
  Change(kParamGuiScale, 2.0, kPresetRecall);
  OpenEditor();
  EXPECT_EQ(UI().GetDrawScale(), 2.0f);
  // Pixel size is the design size times the scale: 548 x 2 = 1096 and 520 x 2 = 1040.
  EXPECT_EQ(UI().PixelWidth(), 1096);
  EXPECT_EQ(UI().PixelHeight(), 1040);
}

TEST_F(LayoutEditorTest, TooltipsAndDependentControlsFollowTheSettingsFromTheStart) {
  const struct {
    int tooltips;
    int mode;
    int sideChain;
  } cases[] = {{1, 0, 0}, {0, 5, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    Change(kParamTooltips, c.tooltips, kReset);
    Change(kParamProcessingMode, c.mode, kReset);
    Change(kParamSideChainEnable, c.sideChain, kReset);
    OpenEditor();
    EXPECT_EQ(UI().TooltipsEnabled(), c.tooltips == 1);
    for (int index = 23; index <= 27; ++index)
      EXPECT_EQ(UI().GetControl(index)->IsDisabled(), c.mode != 5) << index;
    EXPECT_EQ(UI().GetControl(40)->IsDisabled(), c.sideChain == 0);
    // Nothing else is disabled.
    for (int index : {7, 8, 13, 22, 29, 30, 39}) EXPECT_FALSE(UI().GetControl(index)->IsDisabled());
    // Closed so the next case's open builds a new editor from its new values.
    CloseEditor();
  }
}

TEST_F(LayoutEditorTest, OnlyTheFieldsTheDimValueAndTheVolumeKnobOpenATextEntry) {
  OpenEditor();
  const struct {
    float x, y;
    bool entry;
  } cases[] = {{134, 58, false},  // crossover knob 1
               {134, 109, true},  // its field
               {413, 58, false},  // crossover knob 4
               {459, 455, true},  // "Dim val"
               {350, 423, true}}; // volume knob
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    // A click, a double click and a release, the order a host delivers them in for a double click.
    Click(c.x, c.y);
    UI().OnMouseDblClick(c.x, c.y, {.L = true});
    UI().OnMouseUp(c.x, c.y, {.L = true});
    EXPECT_EQ(TextEntryOpen(), c.entry);
    // Cancelled so the next case starts with no entry open.
    if (TextEntryOpen()) UI().GetTextEntryControl()->Cancel();
  }
}

TEST_F(LayoutEditorTest, OnlyTheVolumeKnobShowsItsValueWhileTheMouseIsOverIt) {
  OpenEditor();
  const struct {
    IRect knob;
    bool showsValue;
  } cases[] = {{{300, 373, 400, 473}, true}, {{197, 28, 257, 88}, false}};
  for (const auto& c : cases) {
    // The resting draw is taken with the pointer at (5, 500), away from both knobs.
    UI().OnMouseMove(5, 500, {});
    UI().Draw();
    const long resting = Brightness(c.knob);
    UI().OnMouseMove(c.knob.MW(), c.knob.MH(), {});
    UI().Draw();
    EXPECT_EQ(Brightness(c.knob) != resting, c.showsValue);
  }
}

TEST_F(LayoutEditorTest, ClicksBetweenTheMonitorButtonsLightNothing) {
  OpenEditor();
  // Each point lies on a midline of the radio control's rectangle {179, 371, 284, 476}: (179 +
  // 284) / 2 = 231.5 and (371 + 476) / 2 = 423.5.
  for (auto [x, y] : {std::pair{231.5f, 400.0f}, std::pair{200.0f, 423.5f}}) {
    Click(x, y);
    EXPECT_EQ(Value(kParamMonitorMode), 0.0);
  }
  Click(258, 450); // "S"
  EXPECT_EQ(Value(kParamMonitorMode), 4.0);
  // A second click on the lit button sets the mode back to 0.
  Click(258, 450);
  EXPECT_EQ(Value(kParamMonitorMode), 0.0);
}

TEST_F(LayoutEditorTest, AShiftClickOnASoloSwitchMakesItTheOnlyOne) {
  // Starts with the first solo and the fourth mute on, so the shift-click must clear both a solo
  // and a mute.
  Change(kParamSoloFirst, 1.0, kReset);
  Change(kParamMuteFirst + 3, 1.0, kReset);
  OpenEditor();
  // (273, 274) is the centre of {229, 230, 317, 318}, the MF solo switch.
  Click(273, 274, {.L = true, .S = true}); // "MF Solo"
  // Covers every mute and solo parameter; only the clicked solo may remain 1.
  for (int p = kParamMuteFirst; p < kParamSoloFirst + 5; ++p)
    EXPECT_EQ(Value(p), p == kParamSoloFirst + 2 ? 1.0 : 0.0) << p;
  // The cleared switches show it.
  EXPECT_EQ(UI().GetControlWithTag(kParamSoloFirst - 4)->GetValue(), 0.0);
  EXPECT_EQ(UI().GetControlWithTag(kParamMuteFirst + 3 - 4)->GetValue(), 0.0);
  // A plain click adds a solo.
  Click(87, 274);
  EXPECT_EQ(Value(kParamSoloFirst), 1.0);
  EXPECT_EQ(Value(kParamSoloFirst + 2), 1.0);
}

TEST_F(LayoutEditorTest, KeysReachTheShortcutsThroughTheEditor) {
  OpenEditor();
  UI().OnMouseMove(20, 500, {});
  // Keyboard control is still off, so the key goes unhandled.
  EXPECT_FALSE(UI().OnKeyDown(20, 500, IKeyPress("q")));
  Change(kParamKeyboardControl, 1.0);
  EXPECT_TRUE(UI().OnKeyDown(20, 500, IKeyPress("q")));
  UI().OnKeyUp(20, 500, IKeyPress("q"));
  EXPECT_EQ(Value(kParamMuteFirst), 1.0);
  EXPECT_EQ(UI().GetControl(13)->GetValue(), 1.0);
  EXPECT_TRUE(plugin.hostTold.empty());
}

TEST_F(LayoutEditorTest, ScaleChoicesResizeTheEditorOnTheNextTick) {
  OpenEditor();
  IControl& resizer = *UI().GetCornerResizer();
  auto tick = [this] { plugin.GetTimer().Fire(); };

  // "Fixed GUI Scale" 200% from the plug-in menu.
  plugin.extraParams[0]->SetPlainValue(6);
  plugin.OnParamChange(ActionFixedScale, kUI, -1);
  // The action only schedules the resize; the scale changes on the timer tick.
  EXPECT_EQ(UI().GetDrawScale(), 1.0f);
  tick();
  EXPECT_EQ(UI().GetDrawScale(), 2.0f);
  EXPECT_EQ(Value(kParamGuiScale), 2.0);

  // A drag on the corner rescales at once; "GUI Scale" follows without a resize request.
  const IRect r = resizer.GetRECT();
  UI().OnMouseDown(r.MW(), r.MH(), {.L = true});
  // Dragging up and left by (137, 130) shrinks the editor, so the scale drops below 2.
  UI().OnMouseDrag(r.MW() - 137.0f, r.MH() - 130.0f, -137.0f, -130.0f, {.L = true});
  UI().OnMouseUp(r.MW() - 137.0f, r.MH() - 130.0f, {.L = true});
  const float dragged = UI().GetDrawScale();
  EXPECT_LT(dragged, 2.0f);
  EXPECT_NEAR(Value(kParamGuiScale), dragged, 1e-6);
  EXPECT_FALSE(plugin.resizePending);

  // A double click on the corner returns to 1.0, waiting while a menu is open.
  UI().OnMouseDblClick(r.MW(), r.MH(), {.L = true});
  UI().OnMouseUp(r.MW(), r.MH(), {.L = true});
  // The parameter is 1.0 at once, but the resize itself is still pending.
  EXPECT_TRUE(plugin.resizePending);
  EXPECT_EQ(Value(kParamGuiScale), 1.0);
  OpenPopupMenu();
  tick();
  // The tick while the menu is open keeps the dragged scale.
  EXPECT_EQ(UI().GetDrawScale(), dragged);
  ClosePopupMenu();
  tick();
  EXPECT_EQ(UI().GetDrawScale(), 1.0f);
  EXPECT_FALSE(plugin.resizePending);
}

TEST_F(LayoutEditorTest, HostChangesReachTheControlsOnTheNextTickAlsoAfterAReopen) {
  OpenEditor();
  plugin.SetParameterFromHost(kParamMuteFirst, 1.0);
  // A host change is not yet shown before the timer fires.
  EXPECT_EQ(UI().GetControl(13)->GetValue(), 0.0);
  plugin.GetTimer().Fire();
  EXPECT_EQ(UI().GetControl(13)->GetValue(), 1.0);

  // Changed while the editor is closed: the re-opened editor shows it at once.
  CloseEditor();
  // The crossover is set while no editor exists, and the tick runs with no controls.
  plugin.SetParameterFromHost(kParamXOver2, Normalized(kParamXOver2, 1000.0));
  plugin.GetTimer().Fire();
  OpenEditor();
  // Both the knob and its field show the new value as soon as the editor opens, with no tick.
  EXPECT_EQ(UI().GetControl(32)->GetValue(), Normalized(kParamXOver2, 1000.0));
  EXPECT_EQ(UI().GetControl(33)->GetValue(), Normalized(kParamXOver2, 1000.0));
}

} // namespace
