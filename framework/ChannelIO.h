#pragma once

#include <string>
#include <vector>

// One channel configuration of a channel-I/O text such as "2.1-4": the channel
// count of each input bus and of each output bus.
struct IOConfig {
  std::vector<int> inputBuses;
  std::vector<int> outputBuses;

  int TotalChannels(bool input) const;
  int NBuses(bool input) const {
    return static_cast<int>((input ? inputBuses : outputBuses).size());
  }
  int BusChannels(bool input, int bus) const;
};

// Parses a blank-separated list of configurations ("1.1-1 2.2-2.2 ..."). Entries
// that do not parse are skipped.
std::vector<IOConfig> ParseChannelIO(const std::string& text);

// The largest channel total over all configurations, per direction.
int MaxChannels(const std::vector<IOConfig>& configs, bool input);
// The largest number of buses over all configurations, per direction.
int MaxBuses(const std::vector<IOConfig>& configs, bool input);
