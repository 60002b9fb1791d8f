// The CLAP editor in a window on a virtual X server: on the host's timers and
// descriptor watch, which it gives back when destroyed, and on a thread of its
// own for a host without timers; a click on a mute switch reaches the host as
// a gesture and a value either way.

#include "core/VANTOnogpu.h"
#include "framework/clap/ClapTestPlug.h"
#include "framework/x11/X11TopLevelWindow.h"
#include "support/ScopedEnvVar.h"
#include "support/ScopedTempFolder.h"
#include "support/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kLfMuteX = 87, kMuteY = 176; // the LF mute switch at scale 1

class ClapEditorWindow : public ::testing::Test {
protected:
  void SetUp() override {
    if (!XvfbDisplay::Get().Running()) GTEST_SKIP() << "no virtual X server";
  }

  const clap::PluginGui& Gui() {
    return *static_cast<const clap::PluginGui*>(plug.GetExtension(clap::kExtGui));
  }
  bool SetParent(uint32_t window) {
    clap::Window w{};
    w.api = clap::kWindowApiX11;
    w.x11 = window;
    return Gui().setParent(plug.ClapPlugin(), &w);
  }
  bool ClickLfMute(const X11TopLevelWindow& parent) {
    return XvfbDisplay::XdoTool({"mousemove", "--window", std::to_string(parent.WindowId()),
                                 std::to_string(kLfMuteX), std::to_string(kMuteY), "click", "1"});
  }

  ScopedTempFolder data;
  ScopedEnvVar xdg{"XDG_DATA_HOME", data.str()};
  VANTOnogpu plug{InstanceInfo{}};
  ClapFakeHost host;
};

TEST_F(ClapEditorWindow, RunsOnTheHostsTimersAndDescriptor) {
  host.Attach(plug);
  ASSERT_TRUE(plug.Init());
  X11TopLevelWindow parent("clap test", 548, 520);
  ASSERT_TRUE(Gui().create(plug.ClapPlugin(), clap::kWindowApiX11, false));
  ASSERT_EQ(host.timerPeriods.size(), 1u); // the idle timer, with the editor's create
  ASSERT_TRUE(SetParent(parent.WindowId()));
  ASSERT_TRUE(Gui().show(plug.ClapPlugin()));
  // A frame timer at the editor's frame rate and the display connection.
  ASSERT_EQ(host.timerPeriods.size(), 2u);
  EXPECT_EQ(host.timerPeriods[1], 1000u / 60u);
  ASSERT_EQ(host.fdsWatched.size(), 1u);
  const int fd = host.fdsWatched[0];

  // The host's loop: the descriptor when readable, the timers when due.
  auto pump = [&] {
    parent.ProcessEvents();
    plug.OnFd(fd, clap::kFdRead);
    plug.OnTimer(1);
    plug.OnTimer(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  };
  for (int i = 0; i < 40; ++i) pump();
  ASSERT_TRUE(ClickLfMute(parent));
  const std::vector<std::string> expected = {"begin 9", "value 9 1 @0", "end 9"};
  EXPECT_TRUE(XvfbDisplay::WaitFor([&] { return host.events == expected; }, pump))
      << host.events.size();
  EXPECT_EQ(plug.GetParam(kParamMuteFirst)->Value(), 1.0);

  Gui().destroy(plug.ClapPlugin());
  EXPECT_EQ(host.timerPeriods[1], 0u); // unregistered
  EXPECT_TRUE(host.fdsWatched.empty());
  EXPECT_FALSE(plug.GuiParented());
  plug.Teardown();
}

TEST_F(ClapEditorWindow, WithoutHostTimersRunsOnAThreadOfItsOwn) {
  host.options.timers = false;
  host.options.fds = false;
  host.Attach(plug);
  ASSERT_TRUE(plug.Init());
  X11TopLevelWindow parent("clap test", 548, 520);
  ASSERT_TRUE(Gui().create(plug.ClapPlugin(), clap::kWindowApiX11, false));
  ASSERT_TRUE(SetParent(parent.WindowId()));
  EXPECT_TRUE(host.timerPeriods.empty());
  for (int i = 0; i < 20; ++i) {
    parent.ProcessEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(ClickLfMute(parent));
  for (int i = 0; i < 100 && plug.GetParam(kParamMuteFirst)->Value() != 1.0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The host's calls wait for the editor's thread meanwhile.
  uint32_t w = 0, h = 0;
  EXPECT_TRUE(Gui().getSize(plug.ClapPlugin(), &w, &h));
  // Destroying joins the thread: the host's list is read after it.
  Gui().destroy(plug.ClapPlugin());
  EXPECT_EQ(plug.GetParam(kParamMuteFirst)->Value(), 1.0);
  EXPECT_EQ(host.events, (std::vector<std::string>{"begin 9", "value 9 1 @0", "end 9"}));
  plug.Teardown();
}

} // namespace
