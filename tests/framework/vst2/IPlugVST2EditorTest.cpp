// The VST 2.4 layer's editor calls without a window system: edits reach the
// host wrapped in begin and end (a drag as one gesture), the editor's resizes
// ask the host, and values from a chunk set on another thread wait for the
// editor's thread.

#include "TestPlugVST2.h"

#include "framework/graphics/IKnobControlBase.h"
#include "framework/vst2/VstEditorRect.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Calls = std::vector<std::string>;

// A control that notes the thread that pushed a value into it.
class ThreadNotingControl : public IControl {
public:
  using IControl::IControl;
  // Records the calling thread before passing the value on, so a test can tell which thread
  // delivered a parameter change to the control.
  void SetValueFromDelegate(double value, int valIdx) override {
    pushThreads.push_back(std::this_thread::get_id());
    IControl::SetValueFromDelegate(value, valIdx);
  }
  std::vector<std::thread::id> pushThreads;
};

class IPlugVST2EditorTest : public ::testing::Test {
protected:
  IPlugVST2EditorTest() {
    // A 200 by 120 editor at scale 1.5; the rectangle test expects 300 by 180, the size times the
    // scale.
    plug->SetMakeGraphicsFunc([this] { return new IGraphics(*plug, 200, 120, 60, 1.5f); });
    plug->SetLayoutFunc([this](IGraphics* ui) {
      ui->AttachControl(new IKnobControlBase({0, 0, 50, 50}, TestPlugVST2::kGain));
      // Keeps a pointer to the attached control so tests can read the threads it noted and its
      // value.
      field = static_cast<ThreadNotingControl*>(
          ui->AttachControl(new ThreadNotingControl({60, 0, 100, 20}, TestPlugVST2::kScale)));
    });
    plug->Dispatch(kEffOpen);
  }
  ~IPlugVST2EditorTest() override { plug->Dispatch(kEffClose); }

  FakeVstHost host;
  TestPlugVST2* plug = new TestPlugVST2(TestPlugVST2::HostInfo());
  ThreadNotingControl* field = nullptr;
};

TEST_F(IPlugVST2EditorTest, TheRectangleIsTheSizeTheEditorOpensAt) {
  VstEditorRect* rect = nullptr;
  ASSERT_EQ(plug->Dispatch(kEffEditGetRect, 0, 0, &rect), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->top, 0);
  EXPECT_EQ(rect->left, 0);
  EXPECT_EQ(rect->right, 300);
  EXPECT_EQ(rect->bottom, 180);
  plug->SetHasUI(false);
  // Without a UI the call returns 0 and writes a null pointer back.
  EXPECT_EQ(plug->Dispatch(kEffEditGetRect, 0, 0, &rect), 0);
  EXPECT_EQ(rect, nullptr);
}

TEST_F(IPlugVST2EditorTest, EditsAreWrappedInBeginAndEndAndADragIsOneGesture) {
  ASSERT_TRUE(plug->OpenEditor());
  IGraphics& ui = *plug->GetUI();
  // A single wheel step over the knob at 25,25 is still sent to the host as begin, automate, end
  // for parameter 0.
  ui.OnMouseWheel(25, 25, {}, 1);
  EXPECT_EQ(host.edits, (Calls{"begin 0", "automate 0", "end 0"}));
  host.edits.clear();
  ui.OnMouseDown(25, 25, {.L = true});
  ui.OnMouseDrag(25, 20, 0, -5, {.L = true});
  ui.OnMouseDrag(25, 15, 0, -5, {.L = true});
  ui.OnMouseUp(25, 15, {});
  // One begin at the press, one automate per drag step and one end at the release.
  EXPECT_EQ(host.edits, (Calls{"begin 0", "automate 0", "automate 0", "end 0"}));
}

TEST_F(IPlugVST2EditorTest, TheEditorsResizesAskTheHostForTheWindowSize) {
  ASSERT_TRUE(plug->OpenEditor());
  plug->GetUI()->Resize(200, 120, 2.0f);
  // The host is asked for the scaled size: 200 × 2 by 120 × 2.
  EXPECT_EQ(host.sizeRequests, (std::vector<std::pair<int, int>>{{400, 240}}));
}

TEST_F(IPlugVST2EditorTest, AChunkSetOnAnotherThreadReachesTheControlsOnTheEditorsThread) {
  ASSERT_TRUE(plug->OpenEditor());
  plug->GetParam(TestPlugVST2::kScale)->SetPlainValue(1.5);
  void* data = nullptr;
  const intptr_t size = plug->Dispatch(kEffGetChunk, 1, 0, &data);
  ASSERT_GT(size, 0);
  const std::vector<uint8_t> chunk(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  // The live value now differs from the chunk's 1.5, so a delivered chunk is visible in the
  // control.
  plug->GetParam(TestPlugVST2::kScale)->SetPlainValue(0.5);
  field->pushThreads.clear();

  // This local thread shadows the host member; it is joined before any check, so the set has
  // finished.
  std::thread host([&] {
    plug->Dispatch(kEffSetChunk, 1, static_cast<intptr_t>(chunk.size()),
                   const_cast<uint8_t*>(chunk.data()));
  });
  host.join();
  // Setting the chunk from the other thread pushed nothing into the control.
  EXPECT_TRUE(field->pushThreads.empty());
  // The editor's idle call, made on this thread, delivers the pending value.
  plug->Dispatch(kEffEditIdle);
  ASSERT_FALSE(field->pushThreads.empty());
  EXPECT_EQ(field->pushThreads.back(), std::this_thread::get_id());
  // The control ends at 1.5 normalized by its parameter.
  EXPECT_DOUBLE_EQ(field->GetValue(), plug->GetParam(TestPlugVST2::kScale)->NormalizeValue(1.5));
}

} // namespace
