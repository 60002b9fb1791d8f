// The corner resizer and the editor's resize drag in size and scale mode,
// with the size and scale limits, and what controls hear of a resize.

#include "GraphicsTestSupport.h"
#include "framework/graphics/ICornerResizerControl.h"

#include <gtest/gtest.h>

namespace {

using namespace graphics_test;
using Calls = std::vector<std::string>;

// Records the resizer operations the editor calls.
class RecordingResizer : public ICornerResizerControl {
public:
  using ICornerResizerControl::ICornerResizerControl;
  void OnResize() override {
    calls.push_back("resize");
    ICornerResizerControl::OnResize();
  }
  void OnRescale() override { calls.push_back("rescale"); }
  Calls calls;
};

class ResizerTest : public ::testing::Test, public GraphicsTest {
protected:
  ResizerTest() {
    ui.SetScaleLimits(0.5f, 3.0f);
    resizer = new RecordingResizer(ui.GetBounds(), 16.0f);
    ui.AttachCornerResizer(resizer, IGraphics::ResizeMode::Scale);
  }
  void Drag(float fromX, float fromY, float toX, float toY) {
    ui.OnMouseDown(fromX, fromY, {.L = true});
    ui.OnMouseDrag(toX, toY, toX - fromX, toY - fromY, {.L = true});
    EXPECT_TRUE(ui.IsResizeDrag());
    // After a rescale the window system reports the pointer at the new scale.
    ui.OnMouseUp(toX, toY, {});
    EXPECT_FALSE(ui.IsResizeDrag());
  }
  RecordingResizer* resizer = nullptr;
};

TEST_F(ResizerTest, RegisteringRunsResizeAndRescaleAndSitsInTheCorner) {
  EXPECT_EQ(resizer->calls, (Calls{"resize", "rescale"}));
  EXPECT_EQ(resizer->GetRECT(), IRect(184, 84, 200, 100));
  EXPECT_EQ(ui.GetCornerResizer(), resizer);
  EXPECT_EQ(ui.GetResizeMode(), IGraphics::ResizeMode::Scale);
  // The editor keeps one.
  ui.AttachCornerResizer(new ICornerResizerControl(ui.GetBounds(), 10.0f),
                         IGraphics::ResizeMode::Size);
  EXPECT_EQ(ui.GetCornerResizer(), resizer);
  EXPECT_EQ(ui.NControls(), 0);
}

TEST_F(ResizerTest, AScaleDragRescalesAlongTheDiagonalWithinTheLimits) {
  auto* control = Attach(new RecordingControl({0, 0, 10, 10}));
  control->calls.clear();
  resizer->calls.clear();
  // From (190, 90) to (380, 180) at scale 1: twice as far along the diagonal.
  Drag(190, 90, 380, 180);
  EXPECT_FLOAT_EQ(ui.GetDrawScale(), 2.0f);
  EXPECT_EQ(ui.Width(), 200);
  EXPECT_EQ(ui.PixelWidth(), 400);
  EXPECT_EQ(control->calls, (Calls{"rescale"}));
  EXPECT_EQ(resizer->calls, (Calls{"rescale"}));

  Drag(190, 90, 10, 5); // far below the minimum
  EXPECT_FLOAT_EQ(ui.GetDrawScale(), 0.5f);
  Drag(190, 90, 2000, 2000);
  EXPECT_FLOAT_EQ(ui.GetDrawScale(), 3.0f);
}

TEST_F(ResizerTest, ASizeDragResizesAtTheSameScaleAndTheResizerFollows) {
  ui.SetResizeMode(IGraphics::ResizeMode::Size);
  ui.SetSizeLimits(100, 300, 50, 150);
  auto* control = Attach(new RecordingControl({0, 0, 10, 10}));
  control->calls.clear();
  Drag(190, 90, 240, 120);
  EXPECT_EQ(ui.Width(), 250);
  EXPECT_EQ(ui.Height(), 130);
  EXPECT_EQ(ui.GetDrawScale(), 1.0f);
  EXPECT_EQ(resizer->GetRECT(), IRect(234, 114, 250, 130));
  EXPECT_EQ(control->calls, (Calls{"resize"}));
  Drag(240, 120, 1000, 1000);
  EXPECT_EQ(ui.Width(), 300);
  EXPECT_EQ(ui.Height(), 150);
}

TEST_F(ResizerTest, TheResizeCursorShowsOverTheHandle) {
  ui.EnableMouseOver(true);
  ui.OnMouseMove(192, 92, {});
  EXPECT_EQ(ui.GetMouseCursor(), CursorShape::ResizeCorner);
  EXPECT_TRUE(resizer->GetMouseIsOver());
  EXPECT_EQ(ui.GetMouseOverIdx(), -1); // not in the control list
  ui.OnMouseMove(100, 50, {});
  EXPECT_EQ(ui.GetMouseCursor(), CursorShape::Arrow);
  EXPECT_FALSE(resizer->GetMouseIsOver());
}

TEST(EditorResize, NothingChangesWhenSizeAndScaleAreTheSame) {
  GraphicsTest t;
  t.ui.Resize(200, 100, 1.0f);
  EXPECT_EQ(t.ui.ResizeCount(), 0);
  t.ui.SetScaleLimits(3.0f, 0.5f); // either order
  t.ui.Resize(200, 100, 9.0f);
  EXPECT_EQ(t.ui.GetDrawScale(), 3.0f);
  EXPECT_EQ(t.ui.ResizeCount(), 1);
}

TEST_F(ResizerTest, TheEditorsOwnResizesAskTheHostButFollowingTheHostDoesNot) {
  Drag(190, 90, 380, 180);
  EXPECT_EQ(delegate.resizesAsked, (std::vector<std::pair<int, int>>{{400, 200}}));
  delegate.resizesAsked.clear();

  // The host's window: the largest scale that fits, within the limits.
  struct Case {
    int w, h;
    float scale;
  };
  const Case cases[] = {{300, 300, 1.5f}, {300, 100, 1.0f}, {5000, 5000, 3.0f}, {10, 10, 0.5f}};
  for (const Case& c : cases) {
    ui.FollowHostSize(c.w, c.h);
    EXPECT_FLOAT_EQ(ui.GetDrawScale(), c.scale) << c.w << " x " << c.h;
  }
  EXPECT_TRUE(delegate.resizesAsked.empty());
  ui.FollowHostSize(0, 100); // no size at all changes nothing
  EXPECT_FLOAT_EQ(ui.GetDrawScale(), 0.5f);
}

TEST_F(ResizerTest, AHostsProposalIsBroughtToTheNearestSizeTheEditorCanTake) {
  struct Case {
    IGraphics::ResizeMode mode;
    int w, h, tookW, tookH;
  };
  // Scale mode: the aspect ratio within the scale limits (0.5 to 3);
  // size mode: the size limits (100..300 x 50..150) at the scale (1).
  const Case cases[] = {{IGraphics::ResizeMode::Scale, 300, 300, 300, 150},
                        {IGraphics::ResizeMode::Scale, 450, 200, 400, 200},
                        {IGraphics::ResizeMode::Scale, 10, 10, 100, 50},
                        {IGraphics::ResizeMode::Scale, 9000, 9000, 600, 300},
                        {IGraphics::ResizeMode::Size, 250, 120, 250, 120},
                        {IGraphics::ResizeMode::Size, 10, 500, 100, 150}};
  ui.SetSizeLimits(100, 300, 50, 150);
  for (const Case& c : cases) {
    ui.SetResizeMode(c.mode);
    int w = c.w, h = c.h;
    ui.ConstrainPixelSize(w, h);
    EXPECT_EQ(w, c.tookW) << c.w << " x " << c.h;
    EXPECT_EQ(h, c.tookH) << c.w << " x " << c.h;
  }
}

} // namespace
