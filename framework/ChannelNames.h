#pragma once

#include <string>
#include <vector>

class IPlugProcessor;

// One channel of the plug-in's widest configuration of a direction, named the
// same way in every format: its bus by the name GetBusLabel gives it (a VST 3
// bus, a CLAP port, an LV2 port group), the channel by its bus's name with
// " L" or " R" on a stereo bus, its number from 1 on a wider bus and nothing
// more on a mono one (VST 2.4 pins, LV2 ports, JACK ports' pretty names).
struct ChannelName {
  int bus = 0;
  int channel = 0; // within its bus
  int busChannels = 0;
  std::string busName;
  std::string name;
};

// Every channel of the direction, in order.
std::vector<ChannelName> NameChannels(const IPlugProcessor& processor, bool input);
