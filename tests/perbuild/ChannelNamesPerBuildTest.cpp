// What people read for the plug-in's buses and channels is one naming in
// every format: a bus is named as the VST 3 deliverable names it (VST 3
// buses, CLAP ports, LV2 port groups), a channel by its bus and side (VST 2.4
// pins, LV2 ports, the pretty names of the standalone's JACK ports, whose port
// names stay what sessions connect by). An output bus's number is the value
// of "CH Route" that sends a band to it.

#include "support/PluginWithEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#if defined(VANTO_BUILD_VST3)
#include "framework/vst3/Vst3Strings.h"
#elif defined(VANTO_BUILD_VST2)
#include "framework/vst2/VstEffectOpcodes.h"
#include "framework/vst2/VstPinProperties.h"
#elif defined(VANTO_BUILD_CLAP)
#include "framework/clap/ClapAbi.h"
#elif defined(VANTO_BUILD_STANDALONE)
#include "framework/ChannelNames.h"
#include "framework/standalone/JackAudio.h"
#endif

namespace {

#if !defined(VANTO_BUILD_AAX)

struct BusNames {
  bool input;
  const char* bus;
  const char* left; // the channels' names
  const char* right;
  const char* jackLeft; // the standalone's JACK port names
  const char* jackRight;
  const char* route; // the "CH Route" text of an output bus
};

const BusNames kBuses[] = {
    {true, "Main", "Main L", "Main R", "in_L", "in_R", nullptr},
    {true, "Aux", "Aux L", "Aux R", "sc_L", "sc_R", nullptr},
    {false, "Output 0", "Output 0 L", "Output 0 R", "out_1-2_L", "out_1-2_R", "0: 1-2"},
    {false, "Output 1", "Output 1 L", "Output 1 R", "out_3-4_L", "out_3-4_R", "1: 3-4"},
    {false, "Output 2", "Output 2 L", "Output 2 R", "out_5-6_L", "out_5-6_R", "2: 5-6"},
    {false, "Output 3", "Output 3 L", "Output 3 R", "out_7-8_L", "out_7-8_R", "3: 7-8"},
    {false, "Output 4", "Output 4 L", "Output 4 R", "out_9-10_L", "out_9-10_R", "4: 9-10"},
};

// The table's bus and channel names of one direction, in order.
std::vector<std::string> Expected(bool input, bool channels) {
  std::vector<std::string> names;
  for (const BusNames& b : kBuses) {
    if (b.input != input) continue;
    if (channels)
      names.insert(names.end(), {b.left, b.right});
    else
      names.push_back(b.bus);
  }
  return names;
}

class ChannelNames : public ::testing::Test, public PluginWithEditor {};

TEST_F(ChannelNames, OutputBusNumbersAreTheRouteValues) {
  for (const BusNames& b : kBuses) {
    if (b.route == nullptr) continue;
    EXPECT_STREQ(plugin.GetParam(kParamRouteFirst)->GetValueText(b.bus[7] - '0'), b.route) << b.bus;
  }
}

TEST_F(ChannelNames, TheFormatNamesBusesAndChannelsAsTheTableDoes) {
  for (bool input : {true, false}) {
    SCOPED_TRACE(input ? "inputs" : "outputs");
    std::vector<std::string> buses, channels;
#if defined(VANTO_BUILD_VST3)
    // VST 3 names buses only.
    const vst3::BusDirection dir = input ? vst3::kInput : vst3::kOutput;
    for (int32_t i = 0; i < plugin.getBusCount(vst3::kAudio, dir); ++i) {
      vst3::BusInfo info{};
      ASSERT_EQ(plugin.getBusInfo(vst3::kAudio, dir, i, info), vst3::kResultOk);
      buses.push_back(vst3::Utf16ToUtf8(info.name, 128));
    }
    channels = Expected(input, true);
#elif defined(VANTO_BUILD_VST2)
    // VST 2.4 names channels (pins) only.
    buses = Expected(input, false);
    for (int pin = 0; pin < (input ? plugin.GetEffect().numInputs : plugin.GetEffect().numOutputs);
         ++pin) {
      VstPinProperties props{};
      ASSERT_EQ(plugin.GetEffect().dispatcher(
                    &plugin.GetEffect(), input ? kEffGetInputProperties : kEffGetOutputProperties,
                    pin, 0, &props, 0.0f),
                1);
      channels.push_back(props.label);
    }
#elif defined(VANTO_BUILD_CLAP)
    // CLAP names ports, one per bus.
    for (uint32_t i = 0; i < plugin.AudioPortCount(input); ++i) {
      clap::AudioPortInfo info{};
      ASSERT_TRUE(plugin.AudioPortInfo(i, input, info));
      buses.push_back(info.name);
    }
    channels = Expected(input, true);
#elif defined(VANTO_BUILD_LV2)
    // LV2 names ports and their groups; each port in its bus's group.
    const Lv2PortLayout& layout = plugin.PortLayout();
    for (const Lv2PortGroup& group : layout.groups)
      if (group.input == input) buses.push_back(group.name);
    for (const Lv2Port& port : layout.ports) {
      if (port.kind != (input ? Lv2Port::Kind::AudioIn : Lv2Port::Kind::AudioOut)) continue;
      channels.push_back(port.name);
      const Lv2PortGroup& group = layout.groups.at(static_cast<size_t>(port.group));
      EXPECT_EQ(port.name.rfind(group.name + " ", 0), 0u) << port.name << " in " << group.name;
    }
#elif defined(VANTO_BUILD_STANDALONE)
    // JACK ports keep their names; their pretty names are the channels'.
    buses = Expected(input, false);
    for (const ChannelName& c : NameChannels(plugin, input)) channels.push_back(c.name);
    std::vector<std::string> ports;
    for (const BusNames& b : kBuses)
      if (b.input == input) ports.insert(ports.end(), {b.jackLeft, b.jackRight});
    const std::vector<std::string> all = JackAudio::PortNames();
    EXPECT_EQ(std::vector<std::string>(input ? all.begin() : all.begin() + JackAudio::kInputs,
                                       input ? all.begin() + JackAudio::kInputs : all.end()),
              ports);
#endif
    EXPECT_EQ(buses, Expected(input, false));
    EXPECT_EQ(channels, Expected(input, true));
  }
}

#endif

} // namespace
