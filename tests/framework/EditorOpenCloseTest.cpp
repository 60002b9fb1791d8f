// The framework's editor open and close path: make-graphics, the size and
// scale of the last editor, layout, the opened hook; on close the closed hook
// and the controls' end.

#include "framework/IEditorDelegate.h"
#include "framework/IPluginBase.h"
#include "framework/graphics/IGraphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A control that reports its end.
class WatchedControl : public IControl {
public:
  // Writes its own destruction into the delegate's log, so the order of the closed hook and
  // control deletion shows up in one list.
  WatchedControl(std::vector<std::string>& log) : IControl(IRect(0, 0, 10, 10)), log(log) {}
  ~WatchedControl() override { log.push_back("control deleted"); }

private:
  std::vector<std::string>& log;
};

// Records each step of the open and close path as one line in log, so each test checks the whole
// order by comparing the full log.
class LoggingDelegate : public IEditorDelegate {
public:
  LoggingDelegate() : IEditorDelegate(1) {
    // Always makes a 548 by 520 editor at scale 1. Any other size or scale seen at layout must
    // come from what the delegate restores.
    SetMakeGraphicsFunc([this] {
      log.push_back("make");
      return new IGraphics(*this, 548, 520, 60, 1.0f);
    });
    // Logs the size, the scale and whether the editor already counts as open. It then attaches one
    // watched control, so closing can be seen to delete it.
    SetLayoutFunc([this](IGraphics* ui) {
      log.push_back("layout at " + std::to_string(ui->Width()) + "x" +
                    std::to_string(ui->Height()) + " " + std::to_string(ui->GetDrawScale()) +
                    (EditorIsOpen() ? " open" : " closed"));
      ui->AttachControl(new WatchedControl(log));
    });
  }
  // The editor goes before the log that its controls write to.
  ~LoggingDelegate() override { CloseEditor(); }
  void OnEditorOpened() override {
    log.push_back("opened");
    IEditorDelegate::OnEditorOpened();
  }
  // Runs while the controls are still attached, so the log shows "closed with its controls" before
  // "control deleted".
  void OnEditorClosed() override {
    log.push_back(GetUI()->NControls() == 1 ? "closed with its controls" : "closed");
  }

  std::vector<std::string> log;
};

// First open lays out at 548x520, scale 1. The resize to 600x400 at 1.5 is kept as the last
// editor's size after close, so the second layout already sees 600x400 at 1.5.
TEST(EditorOpenClose, AReopenedEditorHasTheSizeAndScaleOfTheLastOneBeforeItsLayout) {
  LoggingDelegate d;
  ASSERT_TRUE(d.OpenEditor());
  d.GetUI()->Resize(600, 400, 1.5f);
  d.CloseEditor();
  EXPECT_EQ(d.GetUI(), nullptr);
  EXPECT_EQ(d.LastEditorWidth(), 600);
  EXPECT_EQ(d.LastEditorHeight(), 400);
  EXPECT_EQ(d.LastEditorScale(), 1.5f);
  ASSERT_TRUE(d.OpenEditor());
  EXPECT_EQ(d.log, (std::vector<std::string>{"make", "layout at 548x520 1.000000 open", "opened",
                                             "closed with its controls", "control deleted", "make",
                                             "layout at 600x400 1.500000 open", "opened"}));
  EXPECT_EQ(d.GetUI()->GetDrawScale(), 1.5f);
}

// A second OpenEditor without a close runs the full close, with its hook and control deletion,
// before making a new editor at the current scale of 2.
TEST(EditorOpenClose, OpeningAgainClosesTheOpenEditorFirst) {
  LoggingDelegate d;
  d.OpenEditor();
  d.GetUI()->Resize(548, 520, 2.0f);
  d.log.clear();
  d.OpenEditor();
  EXPECT_EQ(d.log, (std::vector<std::string>{"closed with its controls", "control deleted", "make",
                                             "layout at 548x520 2.000000 open", "opened"}));
  EXPECT_TRUE(d.EditorIsOpen());
}

// Both conditions are checked before make-graphics runs, since the log stays empty.
TEST(EditorOpenClose, NoEditorWithoutTheHasEditorFlagOrAMakeGraphicsFunction) {
  LoggingDelegate d;
  d.SetHasUI(false);
  EXPECT_FALSE(d.OpenEditor());
  IEditorDelegate bare(1);
  EXPECT_FALSE(bare.OpenEditor());
  EXPECT_TRUE(d.log.empty());
  d.CloseEditor(); // nothing open: nothing happens
  EXPECT_TRUE(d.log.empty());
}

// The resize to 2000x100 is limited to the maximum width 1096 and the minimum height 260.
// Reopening restores the limited size, not the requested one.
TEST(EditorOpenClose, ThePluginsSizeLimitsHoldForTheRestoredSize) {
  PluginConfig config;
  config.nParams = 1;
  config.plugWidth = 548;
  config.plugHeight = 520;
  config.plugMinWidth = 274;
  config.plugMaxWidth = 1096;
  config.plugMinHeight = 260;
  config.plugMaxHeight = 1040;
  IPluginBase plug(config);
  plug.SetMakeGraphicsFunc([&plug] { return new IGraphics(plug, 548, 520, 60, 1.0f); });
  plug.OpenEditor();
  plug.GetUI()->Resize(2000, 100, 1.0f);
  EXPECT_EQ(plug.GetUI()->Width(), 1096);
  EXPECT_EQ(plug.GetUI()->Height(), 260);
  plug.CloseEditor();
  plug.OpenEditor();
  EXPECT_EQ(plug.GetUI()->Width(), 1096);
  EXPECT_EQ(plug.GetUI()->Height(), 260);
}

} // namespace
