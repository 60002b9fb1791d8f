// Parameter changes from several threads while blocks are processed: host
// automation on its own thread, the editor and its idle timer on the thread
// that owns them, and the block calls on an audio thread. Meant to run under
// ThreadSanitizer (VANTO_TSAN), which must report nothing; the output must
// stay finite throughout.

#include "support/PluginWithEditor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr int kBlock = 128;
constexpr int kInputs = 4;   // main pair and side-chain pair
constexpr int kOutputs = 10; // five pairs for the MultiChannel routes

class HandlerThreadsTest : public ::testing::TestWithParam<const char*>, public PluginWithEditor {};

TEST_P(HandlerThreadsTest, AutomationEditorAndBlocksRunTogether) {
  plugin.SetHost(GetParam(), 0);
  plugin.SetSampleRate(48000.0);
  plugin.SetBlockSize(kBlock);
  plugin.SetChannelsConnected(kInputs, kOutputs);
  plugin.ResetProcessing();
  OpenEditor();

  // Each side goes on until the others have done enough work alongside it.
  constexpr long kMinBlocks = 300;
  constexpr long kMinEditorSteps = 300;
  std::atomic<bool> automationDone{false};
  std::atomic<bool> editorStopped{false};
  std::atomic<bool> finalRoundDone{false};
  std::atomic<long> nonFinite{0};
  std::atomic<long> blocks{0};
  std::atomic<long> editorSteps{0};

  std::thread audio([&] {
    std::vector<std::vector<float>> in(kInputs, std::vector<float>(kBlock));
    std::vector<std::vector<float>> out(kOutputs, std::vector<float>(kBlock));
    std::vector<float*> inPtrs, outPtrs;
    for (auto& b : in) inPtrs.push_back(b.data());
    for (auto& b : out) outPtrs.push_back(b.data());
    std::minstd_rand noise(7);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    while (!finalRoundDone.load()) {
      for (auto& b : in)
        for (float& x : b) x = sample(noise);
      plugin.ProcessBuffers(inPtrs.data(), kInputs, outPtrs.data(), kOutputs, kBlock);
      for (const auto& b : out)
        for (float x : b)
          if (!std::isfinite(x)) nonFinite.fetch_add(1);
      blocks.fetch_add(1);
    }
  });

  std::thread automation([&] {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> normalized(0.0, 1.0);
    for (int round = 0;
         round < 60 || blocks.load() < kMinBlocks || editorSteps.load() < kMinEditorSteps;
         ++round) {
      for (int p = 0; p < kNumParams; ++p) {
        plugin.SetParameterFromHost(p, normalized(random));
        plugin.OnParamChange(p, kHost, round % kBlock);
      }
      if (round % 20 == 19) plugin.OnParamReset(kPresetRecall);
    }
    // One last round once the editor has stopped, so that the last value of
    // every parameter is the host's and the mirrors can be checked against it.
    automationDone = true;
    while (!editorStopped.load()) std::this_thread::yield();
    for (int p = 0; p < kNumParams; ++p) {
      plugin.SetParameterFromHost(p, normalized(random));
      plugin.OnParamChange(p, kHost, 0);
    }
    finalRoundDone = true;
  });

  // The editor's thread: the user drags controls, clicks switches with Shift,
  // picks scale actions and the menu opens and closes while the timer ticks.
  std::mt19937 random(3);
  std::uniform_int_distribution<int> anyParam(0, kNumParams - 1);
  std::uniform_real_distribution<double> normalized(0.0, 1.0);
  int step = 0;
  while (!automationDone.load()) {
    const int p = anyParam(random);
    if (p >= kParamMuteFirst && p < kParamSoloFirst + 5 && step % 3 == 0) {
      ClickableSwitch& sw = SwitchOf(p);
      sw.Press({.L = true, .S = true});
      plugin.SetParameterFromEditor(p, Value(p) > 0.5 ? 0.0 : 1.0, true);
      sw.Release();
    } else {
      plugin.SetParameterFromEditor(p, normalized(random), true);
    }
    const int actions[] = {ActionScaleFromWindow, ActionResetScale, ActionMinScale,
                           ActionFixedScale,      ActionAbout,      ActionCheckForUpdate};
    plugin.OnParamChange(actions[step % 6], kUI, -1);
    if (step % 4 == 0)
      OpenPopupMenu();
    else if (PopupMenuOpen())
      ClosePopupMenu();
    plugin.GetTimer().Fire();
    ++step;
    editorSteps.fetch_add(1);
  }
  editorStopped = true;
  automation.join();
  audio.join();
  plugin.GetTimer().Fire();

  EXPECT_EQ(nonFinite.load(), 0);
  EXPECT_GE(blocks.load(), kMinBlocks);
  // Every parameter took part: the mirrors hold the parameters' last values.
  EXPECT_EQ(plugin.settings.bypass, static_cast<int32_t>(Value(kParamBypass)));
  EXPECT_EQ(plugin.settings.outputVolumeDb, Value(kParamOutputVolume));
  EXPECT_EQ(plugin.deferredEditorWork.load(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Hosts, HandlerThreadsTest, ::testing::Values("Reaper", "ProTools"));

} // namespace
