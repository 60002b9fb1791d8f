// The editor's control list: attaching with tags and groups, lookups, and the
// calls a control gets when it is attached.

#include "GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace graphics_test;

class ControlListTest : public ::testing::Test, public GraphicsTest {};

// Tells the test when it is deleted.
class WatchedControl : public IControl {
public:
  // The control keeps a reference to the caller's flag, so the flag must outlive the control.
  WatchedControl(bool& deleted) : IControl(IRect()), deleted(deleted) {}
  // Setting the flag here lets a test see when the editor deletes a control it refused or removed.
  ~WatchedControl() override { deleted = true; }
  bool& deleted;
};

TEST_F(ControlListTest, AttachRunsInitResizeRescaleThenAttachedAndAppends) {
  auto* first = Attach(new RecordingControl({0, 0, 10, 10}));
  auto* second = Attach(new RecordingControl({10, 0, 20, 10}));
  // The expected order is init, resize, rescale and finally attached.
  EXPECT_EQ(first->calls, (std::vector<std::string>{"init", "resize", "rescale", "attached"}));
  EXPECT_EQ(ui.NControls(), 2);
  EXPECT_EQ(ui.GetControl(0), first);
  EXPECT_EQ(ui.GetControl(1), second);
  // Indices past the end, and negative ones, are expected to give nullptr rather than fail.
  EXPECT_EQ(ui.GetControl(2), nullptr);
  EXPECT_EQ(ui.GetControl(-1), nullptr);
  EXPECT_EQ(ui.GetControlIdx(second), 1);
  EXPECT_EQ(first->GetUI(), &ui);
  EXPECT_EQ(first->GetDelegate(), &delegate);
}

TEST_F(ControlListTest, ATagInUseRefusesTheControlAndNoTagNeverDoes) {
  bool deleted = false;
  Attach(new RecordingControl({}), 5);
  // A refused control is not returned. It is deleted, and the count stays at 1.
  EXPECT_EQ(ui.AttachControl(new WatchedControl(deleted), 5), nullptr);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(ui.NControls(), 1);

  Attach(new RecordingControl({}), -1);
  Attach(new RecordingControl({}), -1);
  // Tag -1 means no tag and may repeat. Tag 0 is an ordinary tag and is accepted once.
  Attach(new RecordingControl({}), 0);
  EXPECT_EQ(ui.NControls(), 4);
}

TEST_F(ControlListTest, LookupsByTagGroupAndParameter) {
  auto* a = Attach(new RecordingControl({}, kFreq), 7);
  auto* b = ui.AttachControl(new IControl(IRect(), {kGain, kFreq}), -1, "pair");
  Attach(new RecordingControl({}, kGain));
  EXPECT_EQ(ui.GetControlWithTag(7), a);
  // An unknown tag throws std::out_of_range rather than returning nullptr.
  EXPECT_THROW(ui.GetControlWithTag(8), std::out_of_range);
  EXPECT_EQ(b->GetGroup(), "pair");

  std::vector<IControl*> seen;
  ui.ForControlWithParam(kFreq, [&](IControl& c) { seen.push_back(&c); });
  // b is expected to match through its second parameter. Visits come in attach order, and the
  // third control, bound to kGain only, is left out.
  EXPECT_EQ(seen, (std::vector<IControl*>{a, b}));
  seen.clear();
  ui.ForControlInGroup("pair", [&](IControl& c) { seen.push_back(&c); });
  EXPECT_EQ(seen, (std::vector<IControl*>{b}));
}

TEST_F(ControlListTest, RemoveAllControlsEmptiesTheEditor) {
  bool deleted = false;
  ui.AttachControl(new WatchedControl(deleted));
  ui.RemoveAllControls();
  EXPECT_EQ(ui.NControls(), 0);
  // Clearing the editor must delete the controls, not just forget them.
  EXPECT_TRUE(deleted);
}

} // namespace
