// The CLAP deliverable under the rules of free-audio's reference host (built
// on the clap-helpers library), which aborts on any breach: the plug-in makes
// no host call for timers or descriptors before the host has asked for its
// extensions, which such a host does only after init() returned, and it still
// gets its 20 ms idle timer from the first main-thread call that follows.

#include "StrictClapHost.h"

#include "entries/BuiltDeliverables.h"
#include "support/ScopedEnvVar.h"
#include "support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ClapReferenceHostRules : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::filesystem::exists(Path())) GTEST_SKIP() << Path() << " was not built";
  }
  static std::string Path() { return OutDir() + kClap.relativePath; }

  ScopedTempFolder dataFolder;
  ScopedEnvVar dataHome{"XDG_DATA_HOME", dataFolder.str()};
};

TEST_F(ClapReferenceHostRules, TheIdleTimerComesWithTheFirstMainThreadCallAfterInit) {
  // The three first main-thread calls a host may make: the callback the
  // plug-in asked for, activate (from a host that never answers callbacks),
  // and the editor's create.
  enum class First { Callback, Activate, GuiCreate };
  for (First first : {First::Callback, First::Activate, First::GuiCreate}) {
    SCOPED_TRACE(static_cast<int>(first));
    StrictClapHost host(Path());
    host.answerCallbacks = first == First::Callback;
    ASSERT_TRUE(host.Init());
    EXPECT_TRUE(host.timers.empty());
    ASSERT_NE(host.timerExtension, nullptr);
    switch (first) {
    case First::Callback:
      host.Idle();
      break;
    case First::Activate:
      ASSERT_TRUE(host.Activate());
      break;
    case First::GuiCreate:
      ASSERT_NE(host.gui, nullptr);
      ASSERT_TRUE(host.gui->create(host.plugin, clap::kWindowApiX11, false));
      break;
    }
    ASSERT_EQ(host.timers.size(), 1u);
    EXPECT_EQ(host.timers.begin()->second, 20u);
    for (int tick = 0; tick < 3; ++tick) host.Idle();
    EXPECT_EQ(host.timers.size(), 1u) << "one idle timer, whatever follows";
    if (first == First::GuiCreate) host.gui->destroy(host.plugin);
    EXPECT_EQ(host.breaches, std::vector<std::string>{});
  }
}

} // namespace
