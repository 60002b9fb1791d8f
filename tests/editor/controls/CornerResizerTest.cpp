// The corner handle: where it sits, the resize mode it sets by its policy,
// the action codes it sends on double click and after each rescale, and its
// two frames.

#include "editor/controls/IBCornerResizerControlMT.h"
#include "support/ControlsEditor.h"

#include <gtest/gtest.h>

namespace {

using M = MouseModifiers;
using Mode = IGraphics::ResizeMode;

class CornerResizerTest : public ::testing::Test, public ControlsEditor {
protected:
  // The editor's handle with the given policy, registered in scale mode.
  void Build(int policy, float scale = 1.0f) {
    Open(
        [=, this](IGraphics& ui) {
          ui.SetScaleLimits(0.5f, 3.0f);
          resizer =
              new IBCornerResizerControlMT(548, 520, ui.LoadBitmap("button_resize.png", 2), -1, -1,
                                           ActionScaleFromWindow, ActionResetScale, policy);
          builtAt = resizer->GetRECT();
          ui.AttachCornerResizer(resizer, Mode::Scale, false);
        },
        scale);
  }
  // A drag from the handle's middle by a pointer travel in pixels, reported
  // as a window system does: in pixels divided by the draw scale of the moment.
  void DragHandle(float pixelsX, float pixelsY, M mod = {.L = true}) {
    const float start = UI().GetDrawScale();
    float px = resizer->GetRECT().MW() * start;
    float py = resizer->GetRECT().MH() * start;
    UI().OnMouseDown(px / start, py / start, mod);
    constexpr int kSteps = 10;
    for (int i = 0; i < kSteps; ++i) {
      const float s = UI().GetDrawScale();
      px += pixelsX / kSteps;
      py += pixelsY / kSteps;
      UI().OnMouseDrag(px / s, py / s, pixelsX / kSteps / s, pixelsY / kSteps / s, mod);
    }
    UI().OnMouseUp(px / UI().GetDrawScale(), py / UI().GetDrawScale(), mod);
  }

  IBCornerResizerControlMT* resizer = nullptr;
  IRect builtAt;
};

TEST_F(CornerResizerTest, BuiltInsideTheCornerItSitsFlushOnceRegisteredAndSendsTheRescaleAction) {
  Build(2);
  EXPECT_EQ(builtAt, IRect(533, 505, 547, 519));
  EXPECT_EQ(resizer->GetRECT(), IRect(532, 504, 548, 520));
  EXPECT_EQ(resizer->GetTargetRECT(), IRect(532, 504, 548, 520));
  EXPECT_EQ(handledWhileOpening, std::vector<int>{ActionScaleFromWindow});
}

TEST_F(CornerResizerTest, AScaleDragRescalesAndEachRescaleSendsItsAction) {
  Build(2);
  const int resizes = UI().ResizeCount();
  DragHandle(270, 256); // half as far again along the diagonal
  EXPECT_NEAR(UI().GetDrawScale(), 1.5f, 0.01f);
  EXPECT_EQ(UI().Width(), 548);
  const int rescales = UI().ResizeCount() - resizes;
  EXPECT_GT(rescales, 1);
  EXPECT_EQ(plugin.handled, std::vector<int>(static_cast<size_t>(rescales), ActionScaleFromWindow));
  // The "GUI Scale" parameter follows the editor's scale.
  EXPECT_NEAR(Value(kParamGuiScale), UI().GetDrawScale(), 1e-6);
  EXPECT_EQ(plugin.guiScale, static_cast<double>(UI().GetDrawScale()));
  EXPECT_EQ(resizer->GetRECT(), IRect(532, 504, 548, 520));
}

TEST_F(CornerResizerTest, ADoubleClickSendsTheResetActionAndTheEditorReturnsToScaleOne) {
  Build(2, 2.0f);
  DoubleClick(540, 512);
  EXPECT_EQ(plugin.handled.back(), ActionResetScale);
  EXPECT_EQ(Value(kParamGuiScale), 1.0);
  EXPECT_TRUE(plugin.resizePending);
  plugin.GetTimer().Fire(); // the idle handler resizes the editor
  EXPECT_EQ(UI().GetDrawScale(), 1.0f);
  EXPECT_EQ(plugin.handled.back(), ActionScaleFromWindow);
}

TEST_F(CornerResizerTest, ThePolicyChoosesTheModeOfEachDragAndDoubleClick) {
  const struct {
    int policy;
    M mod;
    Mode mode;             // after the press
    std::vector<int> sent; // by a double click
  } cases[] = {
      {0, {.L = true}, Mode::Size, {-1}},
      {0, {.L = true, .C = true}, Mode::Scale, {ActionResetScale}},
      {1, {.L = true, .C = true}, Mode::Size, {-1}},
      {2, {.L = true}, Mode::Scale, {ActionResetScale}},
      {-1, {.L = true}, Mode::Scale, {}}, // the mode stays as registered; nothing is sent
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.policy << " " << c.mod.C);
    Build(c.policy);
    DragHandle(110, 104, c.mod);
    EXPECT_EQ(UI().GetResizeMode(), c.mode);
    if (c.mode == Mode::Size) {
      // The editor grows at the same scale.
      EXPECT_EQ(UI().Width(), 658);
      EXPECT_EQ(UI().Height(), 624);
      EXPECT_EQ(UI().GetDrawScale(), 1.0f);
      EXPECT_EQ(resizer->GetRECT(), IRect(642, 608, 658, 624));
      EXPECT_TRUE(plugin.handled.empty());
    } else {
      EXPECT_EQ(UI().Width(), 548);
      EXPECT_NEAR(UI().GetDrawScale(), 1.2f, 0.01f);
      // Each rescale sends the action, unless the policy sends none.
      EXPECT_EQ(plugin.handled.empty(), c.policy < 0);
      for (int sent : plugin.handled) EXPECT_EQ(sent, ActionScaleFromWindow);
    }
    plugin.handled.clear();
    const IRect r = resizer->GetRECT();
    UI().OnMouseDblClick(r.MW(), r.MH(), c.mod);
    UI().OnMouseUp(r.MW(), r.MH(), c.mod);
    EXPECT_EQ(plugin.handled, c.sent);
  }
}

TEST_F(CornerResizerTest, ItDrawsItsSecondFrameUnderTheMouseAndWhileDragging) {
  Build(2, 2.0f);
  const StoredFrame rest("button_resize.png", 2, 1);
  const StoredFrame lit("button_resize.png", 2, 2);
  UI().Draw();
  EXPECT_LT(rest.MeanDifference(*this, 1064, 1008, 2), 1.0);
  EXPECT_GT(lit.MeanDifference(*this, 1064, 1008, 2), 5.0);
  Move(540, 512);
  UI().Draw();
  EXPECT_LT(lit.MeanDifference(*this, 1064, 1008, 2), 1.0);
  Move(300, 300);
  UI().Draw();
  EXPECT_LT(rest.MeanDifference(*this, 1064, 1008, 2), 1.0);

  // Pressed, and the pointer has left the editor: lit while the drag lasts.
  UI().OnMouseDown(540, 512, {.L = true});
  UI().OnMouseOut();
  UI().Draw();
  EXPECT_FALSE(resizer->GetMouseIsOver());
  EXPECT_TRUE(UI().IsResizeDrag());
  EXPECT_LT(lit.MeanDifference(*this, 1064, 1008, 2), 1.0);
  UI().OnMouseUp(300, 300, {});
}

} // namespace
