#pragma once

#include "framework/HostParamInfo.h"

#include <cstdint>
#include <string>
#include <vector>

class IEditorDelegate;
class IPlugProcessor;

// The ports of the LV2 plug-in, in index order: the audio inputs (main bus,
// then the side chain) and outputs of the widest channel configuration, one
// input control port per automatable parameter, the host's bypass (the
// lv2:enabled port), the latency output, and the two message ports that carry
// the editor settings between the plug-in and its editor; the audio ports in
// one group per bus. The audio side, the editor side and the Turtle writer
// all take the layout from here.
struct Lv2Port {
  enum class Kind { AudioIn, AudioOut, Param, Enabled, Latency, MessagesIn, MessagesOut };

  Kind kind = Kind::AudioIn;
  uint32_t index = 0;
  std::string symbol;
  std::string name;
  // Param ports: the parameter's index.
  int paramIdx = -1;
  // Audio inputs after the main bus.
  bool sideChain = false;
  // Audio ports: the port group of their bus, and their place in it.
  int group = -1;
  int channelInGroup = 0;
};

// The audio ports of one bus as an LV2 port group, named as the other formats
// name the bus; its symbol is that of its ports without the channel ("in",
// "sidechain", "out", "out2" ...).
struct Lv2PortGroup {
  std::string symbol;
  std::string name;
  bool input = true;
  bool sideChain = false;
  int channels = 0;
};

struct Lv2PortLayout {
  std::vector<Lv2Port> ports;
  // The groups of the audio ports, inputs first; the first of each direction is the main one.
  std::vector<Lv2PortGroup> groups;
  // Every parameter as hosts see it, by parameter index.
  std::vector<HostParamInfo> params;
  // The control port of each parameter, or -1 for the editor settings (kept in
  // the state and carried by the message ports).
  std::vector<int> portOfParam;
  uint32_t nAudioIn = 0;
  uint32_t nAudioOut = 0;
  uint32_t firstAudioOut = 0;
  uint32_t firstParam = 0;
  uint32_t nParamPorts = 0;
  uint32_t enabledPort = 0;
  uint32_t latencyPort = 0;
  uint32_t messagesInPort = 0;
  uint32_t messagesOutPort = 0;

  uint32_t NPorts() const { return static_cast<uint32_t>(ports.size()); }
  // The parameter of a control port, or -1 for any other port.
  int ParamOfPort(uint32_t port) const { return port < ports.size() ? ports[port].paramIdx : -1; }
};

Lv2PortLayout MakeLv2PortLayout(const IPlugProcessor& processor, const IEditorDelegate& plugin);
