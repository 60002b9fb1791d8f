/*
 * Builds the LV2 port list from the processor's channel names and the host's parameter
 * descriptions. MakeLv2PortLayout appends the audio inputs, then the audio outputs (both through
 * AddAudioPorts), then one control port per automatable parameter, and last the enabled, latency
 * and two message ports. Each port's index is the port count at the moment it is appended, so the
 * order of appending fixes the indices. The counters and first-index fields are read from NPorts
 * between these steps, so they depend on that same order.
 */
#include "framework/lv2/Lv2PortLayout.h"

#include "framework/ChannelNames.h"
#include "framework/IEditorDelegate.h"
#include "framework/IPlugProcessor.h"

#include <string>

namespace {

void AddAudioPorts(Lv2PortLayout& layout, const IPlugProcessor& processor, bool input) {
  for (const ChannelName& channel : NameChannels(processor, input)) {
    // Symbols: "in", "sidechain" (the second input bus), "out", "out2" ...
    const int bus = channel.bus;
    // A new group opens only on channel 0 of a bus. Later channels attach to groups.back(), so
    // each bus's channels must come together, starting from channel 0.
    if (channel.channel == 0) {
      Lv2PortGroup group;
      // For example, input bus 2 gets "in3" and output bus 1 gets "out2". Only input bus 1 is
      // called "sidechain".
      group.symbol = input ? (bus == 0   ? "in"
                              : bus == 1 ? "sidechain"
                                         : "in" + std::to_string(bus + 1))
                           : (bus == 0 ? "out" : "out" + std::to_string(bus + 1));
      group.name = channel.busName;
      group.input = input;
      group.sideChain = input && bus > 0;
      group.channels = channel.busChannels;
      layout.groups.push_back(std::move(group));
    }
    const Lv2PortGroup& group = layout.groups.back();
    Lv2Port port;
    port.kind = input ? Lv2Port::Kind::AudioIn : Lv2Port::Kind::AudioOut;
    port.index = layout.NPorts();
    port.sideChain = group.sideChain;
    port.group = static_cast<int>(layout.groups.size()) - 1;
    port.channelInGroup = channel.channel;
    // A stereo bus gives "_l" and "_r" and a mono bus gives no suffix. Other widths count channels
    // from 1, so channel 2 of a four-channel "out" bus is "out_3".
    const std::string suffix = channel.busChannels == 2   ? (channel.channel == 0 ? "l" : "r")
                               : channel.busChannels == 1 ? ""
                                                          : std::to_string(channel.channel + 1);
    port.symbol = suffix.empty() ? group.symbol : group.symbol + "_" + suffix;
    port.name = channel.name;
    layout.ports.push_back(std::move(port));
  }
}

} // namespace

Lv2PortLayout MakeLv2PortLayout(const IPlugProcessor& processor, const IEditorDelegate& plugin) {
  Lv2PortLayout layout;
  // The parameters are filled first because addPort below checks every parameter symbol for
  // clashes.
  layout.params = DescribeHostParams(plugin);
  AddAudioPorts(layout, processor, true);
  layout.nAudioIn = layout.NPorts();
  layout.firstAudioOut = layout.NPorts();
  AddAudioPorts(layout, processor, false);
  layout.nAudioOut = layout.NPorts() - layout.firstAudioOut;

  layout.firstParam = layout.NPorts();
  // Parameters that are not automatable keep -1 and get no port. The info.index values must lie
  // below params.size().
  layout.portOfParam.assign(layout.params.size(), -1);
  for (const HostParamInfo& info : layout.params) {
    if (!info.automatable) continue;
    Lv2Port port;
    port.kind = Lv2Port::Kind::Param;
    port.index = layout.NPorts();
    port.symbol = info.symbol;
    port.name = info.name;
    port.paramIdx = info.index;
    layout.portOfParam[static_cast<size_t>(info.index)] = static_cast<int>(port.index);
    layout.ports.push_back(std::move(port));
  }
  layout.nParamPorts = layout.NPorts() - layout.firstParam;

  // The remaining ports' symbols keep clear of every parameter symbol.
  auto addPort = [&layout](Lv2Port::Kind kind, const char* symbol, const char* name) {
    // Each parameter whose symbol equals the current candidate adds "lv2_" in front. A parameter
    // named "enabled" turns the port into "lv2_enabled".
    std::string unique = symbol;
    for (const HostParamInfo& info : layout.params)
      if (info.symbol == unique) unique = "lv2_" + unique;
    Lv2Port port;
    port.kind = kind;
    port.index = layout.NPorts();
    port.symbol = unique;
    port.name = name;
    layout.ports.push_back(std::move(port));
    return layout.ports.back().index;
  };
  layout.enabledPort = addPort(Lv2Port::Kind::Enabled, "enabled", "Enabled");
  layout.latencyPort = addPort(Lv2Port::Kind::Latency, "latency", "Latency");
  layout.messagesInPort = addPort(Lv2Port::Kind::MessagesIn, "messages_in", "Editor Settings In");
  layout.messagesOutPort =
      addPort(Lv2Port::Kind::MessagesOut, "messages_out", "Editor Settings Out");
  return layout;
}
