#include "framework/lv2/Lv2PortLayout.h"

#include "framework/IEditorDelegate.h"
#include "framework/IPlugProcessor.h"

#include <string>

namespace {

// The configuration with the most channels of a direction.
const IOConfig* Widest(const std::vector<IOConfig>& configs, bool input) {
  const IOConfig* widest = nullptr;
  for (const IOConfig& io : configs)
    if (widest == nullptr || io.TotalChannels(input) > widest->TotalChannels(input)) widest = &io;
  return widest;
}

void AddAudioPorts(Lv2PortLayout& layout, const IPlugProcessor& processor, bool input) {
  const IOConfig* widest = Widest(processor.IOConfigs(), input);
  if (widest == nullptr) return;
  const int nBuses = widest->NBuses(input);
  for (int bus = 0; bus < nBuses; ++bus) {
    std::string label;
    processor.GetBusLabel(input, bus, nBuses, label);
    // Symbols: "in", "sidechain" (the second input bus), "out", "out2" ...
    std::string base = input ? (bus == 0   ? "in"
                                : bus == 1 ? "sidechain"
                                           : "in" + std::to_string(bus + 1))
                             : (bus == 0 ? "out" : "out" + std::to_string(bus + 1));
    const int channels = widest->BusChannels(input, bus);
    for (int c = 0; c < channels; ++c) {
      Lv2Port port;
      port.kind = input ? Lv2Port::Kind::AudioIn : Lv2Port::Kind::AudioOut;
      port.index = layout.NPorts();
      port.sideChain = input && bus > 0;
      const std::string channel = channels == 2   ? (c == 0 ? "l" : "r")
                                  : channels == 1 ? ""
                                                  : std::to_string(c + 1);
      port.symbol = channel.empty() ? base : base + "_" + channel;
      port.name = label;
      if (!channel.empty()) {
        port.name += ' ';
        port.name += channels == 2 ? (c == 0 ? "L" : "R") : channel;
      }
      layout.ports.push_back(std::move(port));
    }
  }
}

} // namespace

Lv2PortLayout MakeLv2PortLayout(const IPlugProcessor& processor, const IEditorDelegate& plugin) {
  Lv2PortLayout layout;
  layout.params = DescribeHostParams(plugin);
  AddAudioPorts(layout, processor, true);
  layout.nAudioIn = layout.NPorts();
  layout.firstAudioOut = layout.NPorts();
  AddAudioPorts(layout, processor, false);
  layout.nAudioOut = layout.NPorts() - layout.firstAudioOut;

  layout.firstParam = layout.NPorts();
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
