// The LV2 layer's audio side in this process: the rates it takes, the control
// ports read each block, the host's bypass, the editor settings on the message
// ports, and the state interface.

#include "Lv2TestHost.h"
#include "support/CountingPlug.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The longest block a host can pass, UINT32_MAX frames: it runs whole in
// pieces no longer than the prepared buffers. The audio ports are left
// unconnected (nothing to read or write), so the test costs only the pieces.
TEST(IPlugLV2, TheLongestBlockAHostCanPassRunsWholeInPreparedPieces) {
  CountingPlug<IPlugLV2> plug;
  const LV2_Feature* features[] = {nullptr};
  ASSERT_TRUE(plug.InstantiatePlugin(kTestPluginUri, 48000.0, features));
  IPlugLV2::RunProc(static_cast<IPlugLV2*>(&plug), UINT32_MAX);
  EXPECT_EQ(plug.framesSeen, static_cast<long long>(UINT32_MAX));
  EXPECT_LE(plug.longestPiece, IPlugLV2::kDefaultBlockSize);
}

TEST(IPlugLV2, TakesRatesFrom8To384KHzOnly) {
  const std::pair<double, bool> cases[] = {
      {7999.0, false},  {8000.0, true},
      {11025.0, true},  {192000.0, true},
      {384000.0, true}, {384001.0, false},
      {0.0, false},     {std::numeric_limits<double>::quiet_NaN(), false}};
  for (const auto& [rate, taken] : cases) {
    Lv2TestHost host(rate);
    EXPECT_EQ(host.Ok(), taken) << rate;
  }
}

TEST(IPlugLV2, PortsFollowTheParameterTable) {
  Lv2TestHost host;
  ASSERT_TRUE(host.Ok());
  const Lv2PortLayout& layout = host.Layout();
  EXPECT_EQ(layout.nAudioIn, 4u);
  EXPECT_EQ(layout.nAudioOut, 10u);
  EXPECT_EQ(layout.nParamPorts, static_cast<uint32_t>(kNumParams - 4));
  // The editor settings have no port.
  for (int idx : {kParamGuiScale, kParamTooltips, kParamKeyboardControl, kParamOnlineUpdateCheck})
    EXPECT_EQ(layout.portOfParam[static_cast<size_t>(idx)], -1) << idx;
  EXPECT_EQ(layout.ports[2].symbol, "sidechain_l");
  EXPECT_TRUE(layout.ports[2].sideChain);
  EXPECT_FALSE(layout.ports[1].sideChain);
  EXPECT_EQ(layout.ports[layout.enabledPort].symbol, "enabled");
}

TEST(IPlugLV2, HostChangesOfControlPortsReachTheHandlerOnce) {
  Lv2TestHost host;
  ASSERT_TRUE(host.Ok());
  VANTOnogpu& plugin = host.Plugin();
  host.Control("lmf_solo") = 1.0f;
  host.Control("xover2_freq") = 1234.0f;
  host.Control("processing_mode") = 3.0f;
  host.Run();
  EXPECT_EQ(plugin.GetParam(kParamSoloFirst + 1)->Value(), 1.0);
  EXPECT_EQ(plugin.settings.bandSolo[1], 1);
  EXPECT_DOUBLE_EQ(plugin.GetParam(kParamXOver2)->Value(), 1234.0);
  EXPECT_EQ(plugin.settings.processingMode, 3);

  // A value the plug-in set itself stays until the host moves the port again;
  // a port that is not a number changes nothing.
  plugin.GetParam(kParamSoloFirst + 1)->SetPlainValue(0.0);
  host.Control("processing_mode") = std::numeric_limits<float>::quiet_NaN();
  host.Run();
  EXPECT_EQ(plugin.GetParam(kParamSoloFirst + 1)->Value(), 0.0);
  EXPECT_EQ(plugin.settings.processingMode, 3);
  host.Control("lmf_solo") = 0.0f;
  host.Run();
  host.Control("lmf_solo") = 1.0f;
  host.Run();
  EXPECT_EQ(plugin.GetParam(kParamSoloFirst + 1)->Value(), 1.0);
  // The latency port tells the plug-in's latency after each block.
  EXPECT_EQ(host.Control("latency"), 0.0f);
}

TEST(IPlugLV2, TheEnabledPortBypassesToTheInputs) {
  Lv2TestHost host;
  ASSERT_TRUE(host.Ok());
  host.Control("lmf_solo") = 1.0f; // would change the signal when processing
  for (uint32_t i = 0; i < Lv2TestHost::kFrames; ++i) {
    host.Audio("in_l")[i] = std::sin(0.05f * static_cast<float>(i));
    host.Audio("in_r")[i] = 0.25f;
  }
  host.Control("enabled") = 0.0f;
  host.Run();
  EXPECT_EQ(host.Audio("out_l"), host.Audio("in_l"));
  EXPECT_EQ(host.Audio("out_r"), host.Audio("in_r"));
  host.Control("enabled") = 1.0f;
  host.Run();
  EXPECT_NE(host.Audio("out_r"), host.Audio("in_r"));
}

TEST(IPlugLV2, EditorSettingsArriveAsMessagesAndGoOutAfterARequest) {
  Lv2TestHost host;
  ASSERT_TRUE(host.Ok());
  // The first block tells the editor settings the instance starts with.
  host.Run();
  const std::string uri = std::string(kTestPluginUri) + "#";
  std::map<std::string, double> sent = host.SettingsSent();
  EXPECT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[uri + "gui_scale"], 1.0);
  host.Run();
  EXPECT_TRUE(host.SettingsSent().empty());

  host.SendSetting("gui_scale", 1.5);
  host.SendSetting("toggle_tooltips", 0.0);
  host.SendSetting("xover1_freq", 500.0); // a port parameter is not a setting: ignored
  host.Run();
  EXPECT_EQ(host.Plugin().GetParam(kParamGuiScale)->Value(), 1.5);
  EXPECT_EQ(host.Plugin().GetParam(kParamTooltips)->Value(), 0.0);
  EXPECT_EQ(host.Plugin().GetParam(kParamXOver1)->Value(), 200.0);
}

// However small the host's buffer for the output messages, the sequence holds
// only whole events and claims no byte beyond them; the settings that do not
// fit go with later blocks.
TEST(IPlugLV2, OutputMessagesHoldOnlyWholeEventsInAnyBuffer) {
  Lv2TestHost host;
  ASSERT_TRUE(host.Ok());
  host.Run();
  ASSERT_EQ(host.SettingsSent().size(), 4u);
  for (uint32_t capacity = 8; capacity <= 320; capacity += 4) {
    SCOPED_TRACE(capacity);
    host.SendGet();
    std::map<std::string, double> sent;
    for (int run = 0; run < 5; ++run) {
      host.Run(Lv2TestHost::kFrames, capacity);
      ASSERT_TRUE(host.OutputHoldsWholeEvents(capacity));
      for (const auto& [uri, value] : host.SettingsSent()) sent[uri] = value;
    }
    // One event of a setting takes 80 bytes: from a buffer of two on, all
    // four arrive within the five blocks.
    if (capacity >= 8 + 2 * 80) {
      EXPECT_EQ(sent.size(), 4u);
    }
  }
}

TEST(IPlugLV2, StateGivesEveryParameterBackAndRefusesDamageWithNothingChanged) {
  Lv2TestHost source;
  ASSERT_TRUE(source.Ok());
  source.Control("processing_mode") = 5.0f;
  source.Control("xover3_freq") = 3100.0f;
  source.Control("dim_val") = -30.5f;
  source.Control("hf_mute") = 1.0f;
  source.Control("ch_route_4") = 2.0f;
  source.SendSetting("gui_scale", 1.75);
  source.SendSetting("enable_keyboard_control", 1.0);
  source.Run();
  StoredState saved;
  ASSERT_EQ(source.Save(saved), LV2_STATE_SUCCESS);
  const StoredState::Value& chunk = saved.values.at(source.StateKey());
  EXPECT_EQ(chunk.type, source.urids.Id(LV2_ATOM__Chunk));
  EXPECT_TRUE(chunk.flags & LV2_STATE_IS_PORTABLE);

  // A fresh instance restores it: every parameter as in the source.
  Lv2TestHost target;
  ASSERT_TRUE(target.Ok());
  StoredState transfer;
  transfer.values[target.StateKey()] = {chunk.bytes, target.urids.Id(LV2_ATOM__Chunk), chunk.flags};
  ASSERT_EQ(target.Restore(transfer), LV2_STATE_SUCCESS);
  // (The state's text holds each value rounded to the digits it writes.)
  for (int i = 0; i < kNumParams; ++i) {
    const double expected = source.Plugin().GetParam(i)->Value();
    EXPECT_NEAR(target.Plugin().GetParam(i)->Value(), expected, 1e-9 * std::abs(expected))
        << target.Plugin().GetParam(i)->GetParamName();
  }
  StoredState again;
  ASSERT_EQ(target.Save(again), LV2_STATE_SUCCESS);
  EXPECT_EQ(again.values.at(target.StateKey()).bytes, chunk.bytes);
  // The ports, still at their defaults, do not undo the state; the editor
  // settings go out to the editor.
  target.Run();
  EXPECT_EQ(target.Plugin().GetParam(kParamProcessingMode)->Value(), 5.0);
  EXPECT_EQ(target.SettingsSent()[std::string(kTestPluginUri) + "#gui_scale"], 1.75);
  StoredState before;
  ASSERT_EQ(target.Save(before), LV2_STATE_SUCCESS);

  // Damaged and foreign states: refused, nothing changed.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    uint32_t type;
    bool present;
    LV2_State_Status expected;
  };
  const uint32_t chunkType = target.urids.Id(LV2_ATOM__Chunk);
  std::vector<uint8_t> badTag = chunk.bytes;
  badTag[0] = 'X';
  std::vector<uint8_t> badVersion = chunk.bytes;
  badVersion[8] ^= 0x01;
  std::vector<uint8_t> cut(chunk.bytes.begin(), chunk.bytes.end() - 40);
  std::vector<uint8_t> longer = chunk.bytes;
  longer.insert(longer.end(), {1, 2, 3, 4});
  const Case cases[] = {
      {"header tag", badTag, chunkType, true, LV2_STATE_ERR_UNKNOWN},
      {"version", badVersion, chunkType, true, LV2_STATE_ERR_UNKNOWN},
      {"cut short", cut, chunkType, true, LV2_STATE_ERR_UNKNOWN},
      {"trailing bytes", longer, chunkType, true, LV2_STATE_ERR_UNKNOWN},
      {"other type", chunk.bytes, target.urids.Id(LV2_ATOM__String), true, LV2_STATE_ERR_BAD_TYPE},
      {"no value", chunk.bytes, chunkType, false, LV2_STATE_ERR_NO_PROPERTY},
  };
  // A state to change to, were it taken.
  Lv2TestHost other;
  ASSERT_TRUE(other.Ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoredState bad;
    if (c.present) bad.values[target.StateKey()] = {c.bytes, c.type, chunk.flags};
    EXPECT_EQ(target.Restore(bad), c.expected);
    StoredState after;
    ASSERT_EQ(target.Save(after), LV2_STATE_SUCCESS);
    EXPECT_EQ(after.values.at(target.StateKey()).bytes, before.values.at(target.StateKey()).bytes);
  }
}

TEST(IPlugLV2, StateNeedsTheHostsUridMap) {
  Lv2TestHost host(48000.0, false);
  ASSERT_TRUE(host.Ok());
  StoredState state;
  EXPECT_EQ(host.Save(state), LV2_STATE_ERR_NO_FEATURE);
  // Without a map the instance still processes, messages unread.
  host.Control("lmf_solo") = 1.0f;
  host.Run();
  EXPECT_EQ(host.Plugin().GetParam(kParamSoloFirst + 1)->Value(), 1.0);
}

} // namespace
