// The VST 3 layer's editor view without a window system: which views it
// gives, the sizes it reports and accepts, and how editor changes reach the
// host's component handler (one gesture per drag, complete edits otherwise).

#include "Vst3TestPlug.h"

#include "framework/graphics/IKnobControlBase.h"
#include "framework/vst3/Vst3View.h"
#include "support/Vst3HostFakes.h"

#include <gtest/gtest.h>

namespace {

using namespace vst3;
using Calls = std::vector<std::string>;

class IPlugVST3ViewTest : public ::testing::Test {
protected:
  IPlugVST3ViewTest() {
    plug->initialize(nullptr);
    plug->setComponentHandler(&handler);
  }
  ~IPlugVST3ViewTest() override { plug->terminate(); }
  // A headless editor of 200 x 120 at a scale, with a knob for "Gain".
  void GiveEditor(float scale) {
    plug->SetMakeGraphicsFunc([this, scale] { return new IGraphics(*plug, 200, 120, 60, scale); });
    plug->SetLayoutFunc([](IGraphics* ui) {
      ui->AttachControl(new IKnobControlBase({0, 0, 50, 50}, Vst3TestPlug::kGain));
    });
  }

  Vst3TestPlugPtr plug = MakeTestPlug();
  fakes::ComponentHandler handler;
};

TEST_F(IPlugVST3ViewTest, AnEditorViewIsGivenOnlyForAnEditorThatCanOpen) {
  EXPECT_EQ(plug->createView("editor"), nullptr); // no make-graphics function
  GiveEditor(1.0f);
  EXPECT_EQ(plug->createView("other"), nullptr);
  EXPECT_EQ(plug->createView(nullptr), nullptr);
  plug->SetHasUI(false);
  EXPECT_EQ(plug->createView("editor"), nullptr);
  plug->SetHasUI(true);

  IPlugView* view = plug->createView("editor");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->isPlatformTypeSupported("X11EmbedWindowID"), kResultTrue);
  EXPECT_EQ(view->isPlatformTypeSupported("HWND"), kResultFalse);
  EXPECT_EQ(view->isPlatformTypeSupported(nullptr), kResultFalse);
  EXPECT_EQ(view->attached(nullptr, "X11EmbedWindowID"), kInvalidArgument);
  EXPECT_EQ(view->attached(reinterpret_cast<void*>(uintptr_t{1}), "HWND"), kInvalidArgument);
  EXPECT_EQ(view->removed(), kResultFalse); // never attached
  EXPECT_EQ(view->canResize(), kResultTrue);
  // The view holds the plug-in until its last release.
  EXPECT_EQ(plug->addRef(), 3u);
  plug->release();
  EXPECT_EQ(view->release(), 0u);
  EXPECT_EQ(plug->addRef(), 2u);
  plug->release();
}

TEST_F(IPlugVST3ViewTest, SizesAreThePixelsTheEditorOpensAtAndKeepItsAspectRatio) {
  GiveEditor(1.5f);
  IPlugView* view = plug->createView("editor");
  ViewRect rect{};
  ASSERT_EQ(view->getSize(&rect), kResultOk);
  EXPECT_EQ(rect.Width(), 300);
  EXPECT_EQ(rect.Height(), 180);
  EXPECT_EQ(view->getSize(nullptr), kInvalidArgument);

  struct Case {
    ViewRect proposed;
    ViewRect taken;
  };
  const Case cases[] = {{{0, 0, 1000, 120}, {0, 0, 200, 120}},
                        {{10, 20, 410, 500}, {10, 20, 410, 260}},
                        {{0, 0, 1, 1}, {0, 0, 20, 12}}}; // the default smallest scale, 0.1
  for (const Case& c : cases) {
    ViewRect r = c.proposed;
    EXPECT_EQ(view->checkSizeConstraint(&r), kResultTrue);
    EXPECT_EQ(r.left, c.taken.left);
    EXPECT_EQ(r.top, c.taken.top);
    EXPECT_EQ(r.right, c.taken.right) << c.proposed.right;
    EXPECT_EQ(r.bottom, c.taken.bottom) << c.proposed.bottom;
  }
  view->release();
}

TEST_F(IPlugVST3ViewTest, WithoutHostResizingTheOnlySizeIsTheEditorsOwn) {
  plug->terminate();
  plug = MakeTestPlug(kChannelIOText, nullptr, false);
  plug->initialize(nullptr);
  GiveEditor(1.5f);
  IPlugView* view = plug->createView("editor");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->canResize(), kResultFalse);
  for (ViewRect proposed : {ViewRect{0, 0, 900, 600}, ViewRect{5, 7, 305, 187}}) {
    ViewRect r = proposed;
    EXPECT_EQ(view->checkSizeConstraint(&r), kResultTrue);
    EXPECT_EQ(r.left, proposed.left);
    EXPECT_EQ(r.top, proposed.top);
    EXPECT_EQ(r.Width(), 300) << proposed.right;
    EXPECT_EQ(r.Height(), 180) << proposed.bottom;
  }
  view->release();
}

TEST_F(IPlugVST3ViewTest, ADragIsOneGestureAndPlugInChangesInsideItArePerformsAlone) {
  GiveEditor(1.0f);
  ASSERT_TRUE(plug->OpenEditor());
  IGraphics& ui = *plug->GetUI();
  ui.OnMouseDown(25, 25, {.L = true});
  ui.OnMouseDrag(25, 20, 0, -5, {.L = true});
  // The plug-in's own correction of the dragged parameter, and of another one.
  plug->SetParameterFromEditor(Vst3TestPlug::kGain, 0.6, false);
  plug->SetParameterFromEditor(Vst3TestPlug::kFreq, 0.3, false);
  ui.OnMouseDrag(25, 15, 0, -5, {.L = true});
  ui.OnMouseUp(25, 15, {});
  EXPECT_EQ(handler.calls, (Calls{"begin 0", "perform 0", "perform 0", "begin 3", "perform 3",
                                  "end 3", "perform 0", "end 0"}));

  // A wheel notch is a complete edit of its own.
  handler.calls.clear();
  ui.OnMouseWheel(25, 25, {}, 1);
  EXPECT_EQ(handler.calls, (Calls{"begin 0", "perform 0", "end 0"}));
  plug->CloseEditor();
}

} // namespace
