// A value the plug-in corrects (a crossover set past its neighbour) goes back
// to the host as the value alone in every deliverable: a gesture marks a
// person's adjustment, and a host in touch mode would record one. The host
// sets "XOver2 Freq." to 150 Hz while "XOver1 Freq." is at 200 Hz, through its
// automation or by restoring a state that holds it, and is told 201 Hz.

#include "StrictClapHost.h"
#include "Vst3Session.h"

#include "entries/BuiltDeliverables.h"
#include "framework/vst2/AEffect.h"
#include "framework/vst2/VstEffectOpcodes.h"
#include "support/FakeVstHost.h"
#include "tools/host/SharedLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kXOver2 = 5;

// The in-process plug-in: the parameters' shapes, and a state that holds
// "XOver2 Freq." below "XOver1 Freq." (set without the handler, which would
// correct it).
struct Twin {
  double Normalized(int index, double plain) {
    return plugin.GetParam(index)->NormalizeValue(plain);
  }
  std::vector<uint8_t> StateWithXOver2At150(bool bypassWord) {
    plugin.GetParam(kXOver2)->SetPlainValue(150.0);
    ByteBlock chunk;
    EXPECT_TRUE(plugin.SerializeStateChunk(chunk));
    if (bypassWord) chunk.Put(int32_t{0});
    return std::vector<uint8_t>(chunk.GetData(), chunk.GetData() + chunk.Size());
  }
  VANTOnogpu plugin{InstanceInfo{}};
};

// No gesture at all, and the corrected value of "XOver2 Freq." among what the host was told.
void ExpectValueAloneTold(const std::vector<std::string>& told, const std::string& value) {
  EXPECT_NE(std::find(told.begin(), told.end(), value), told.end())
      << ::testing::PrintToString(told);
  for (const std::string& t : told) {
    EXPECT_NE(t.rfind("begin", 0), 0u) << t;
    EXPECT_NE(t.rfind("end", 0), 0u) << t;
  }
}

TEST(CorrectedValueThroughHosts, Vst3) {
  Vst3Module module;
  Twin twin;
  const std::vector<uint8_t> state = twin.StateWithXOver2At150(true);
  {
    // Automation: the correction leaves through the block's output changes.
    vst3::Vst3Session s(module);
    s.Prepare(vst3::kSample32, 64);
    fakes::AudioBlock<float> block({2, 2}, {2}, 64);
    fakes::ParamChanges in, out;
    in.Add(kXOver2, 0, twin.Normalized(kXOver2, 150.0));
    vst3::ProcessData data = block.Data(&in, &out);
    ASSERT_EQ(s.processor->process(data), vst3::kResultOk);
    ASSERT_EQ(out.queues.size(), 1u);
    EXPECT_EQ(out.queues[0].id, static_cast<vst3::ParamID>(kXOver2));
    ASSERT_EQ(out.queues[0].points.size(), 1u);
    EXPECT_NEAR(out.queues[0].points[0].second, twin.Normalized(kXOver2, 201.0), 1e-9);
    EXPECT_TRUE(s.handler.calls.empty());
  }
  {
    vst3::Vst3Session s(module);
    fakes::MemoryStream stream(state);
    ASSERT_EQ(s.component->setComponentState(&stream), vst3::kResultOk);
    ExpectValueAloneTold(s.handler.calls, "perform " + std::to_string(kXOver2));
    ASSERT_FALSE(s.handler.performed.empty());
    EXPECT_NEAR(s.handler.performed.back().second, twin.Normalized(kXOver2, 201.0), 1e-9);
  }
}

TEST(CorrectedValueThroughHosts, Vst2) {
  Twin twin;
  const std::vector<uint8_t> state = twin.StateWithXOver2At150(false);
  SharedLibrary library(OutDir() + kVst2.relativePath);
  auto entry = reinterpret_cast<AEffect* (*)(AudioMasterCallback)>(library.Symbol("VSTPluginMain"));
  ASSERT_NE(entry, nullptr);
  for (bool fromState : {false, true}) {
    SCOPED_TRACE(fromState ? "state" : "automation");
    FakeVstHost host;
    AEffect* effect = entry(&FakeVstHost::Callback);
    ASSERT_NE(effect, nullptr);
    effect->dispatcher(effect, kEffOpen, 0, 0, nullptr, 0.0f);
    host.edits.clear();
    host.automated.clear();
    if (fromState) {
      std::vector<uint8_t> copy = state;
      ASSERT_EQ(effect->dispatcher(effect, kEffSetChunk, 1, static_cast<intptr_t>(copy.size()),
                                   copy.data(), 0.0f),
                1);
    } else {
      effect->setParameter(effect, kXOver2, static_cast<float>(twin.Normalized(kXOver2, 150.0)));
    }
    ExpectValueAloneTold(host.edits, "automate " + std::to_string(kXOver2));
    ASSERT_FALSE(host.automated.empty());
    EXPECT_NEAR(host.automated.back().second, twin.Normalized(kXOver2, 201.0), 1e-6);
    effect->dispatcher(effect, kEffClose, 0, 0, nullptr, 0.0f);
  }
}

TEST(CorrectedValueThroughHosts, Clap) {
  Twin twin;
  const std::vector<uint8_t> state = twin.StateWithXOver2At150(true);
  for (bool fromState : {false, true}) {
    SCOPED_TRACE(fromState ? "state" : "automation");
    StrictClapHost host(OutDir() + kClap.relativePath);
    ASSERT_TRUE(host.Init());
    if (fromState) {
      ASSERT_TRUE(host.LoadState(state));
      host.Flush({}); // the edits wait for the host's next flush
    } else {
      host.Flush({{kXOver2, 150.0}});
    }
    ExpectValueAloneTold(host.events, "value " + std::to_string(kXOver2) + " 201");
    EXPECT_EQ(host.breaches, std::vector<std::string>{});
  }
}

} // namespace
