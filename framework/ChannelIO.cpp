/*
 * Turns a channel-I/O text such as "2.1-4 1-1" into IOConfigs. Each blank-separated token is split
 * at its first dash into an input side and an output side, and each side is a dot-separated list
 * of per-bus channel counts. "2.1-4" gives input buses {2, 1} and output buses {4}. MaxChannels
 * and MaxBuses then take the largest total or bus count over the parsed list.
 */
#include "framework/ChannelIO.h"

#include <algorithm>
#include <sstream>

int IOConfig::TotalChannels(bool input) const {
  int total = 0;
  for (int n : (input ? inputBuses : outputBuses)) total += n;
  return total;
}

int IOConfig::BusChannels(bool input, int bus) const {
  const std::vector<int>& buses = input ? inputBuses : outputBuses;
  // A bus index outside the list counts as zero channels.
  return (bus >= 0 && bus < static_cast<int>(buses.size())) ? buses[bus] : 0;
}

static bool ParseBusList(const std::string& side, std::vector<int>& out) {
  out.clear();
  if (side.empty()) return false;
  size_t start = 0;
  while (start <= side.size()) {
    size_t dot = side.find('.', start);
    std::string part =
        side.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // This rejects an empty part, as in "2..1", "2." or ".2". At most three digits keeps stoi
    // within range (999 at most).
    if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), ::isdigit))
      return false;
    out.push_back(std::stoi(part));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return true;
}

std::vector<IOConfig> ParseChannelIO(const std::string& text) {
  std::vector<IOConfig> configs;
  std::istringstream stream(text);
  std::string entry;
  while (stream >> entry) {
    size_t dash = entry.find('-');
    // A token without a dash is skipped; one with a second dash fails, because its output side
    // then holds a non-digit.
    if (dash == std::string::npos) continue;
    IOConfig config;
    if (ParseBusList(entry.substr(0, dash), config.inputBuses) &&
        ParseBusList(entry.substr(dash + 1), config.outputBuses))
      configs.push_back(config);
  }
  return configs;
}

// An empty list gives 0.
int MaxChannels(const std::vector<IOConfig>& configs, bool input) {
  int best = 0;
  for (const IOConfig& c : configs) best = std::max(best, c.TotalChannels(input));
  return best;
}

int MaxBuses(const std::vector<IOConfig>& configs, bool input) {
  int best = 0;
  for (const IOConfig& c : configs) best = std::max(best, c.NBuses(input));
  return best;
}
