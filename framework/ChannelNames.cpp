/*
 * Names the channels of one direction after the configuration with the largest channel total; on a
 * tie the first one listed is kept.
 */
#include "framework/ChannelNames.h"

#include "framework/IPlugProcessor.h"

std::vector<ChannelName> NameChannels(const IPlugProcessor& processor, bool input) {
  const IOConfig* widest = nullptr;
  for (const IOConfig& io : processor.IOConfigs())
    if (widest == nullptr || io.TotalChannels(input) > widest->TotalChannels(input)) widest = &io;
  std::vector<ChannelName> names;
  // With no configurations there are no channels to name.
  if (widest == nullptr) return names;
  const int nBuses = widest->NBuses(input);
  for (int bus = 0; bus < nBuses; ++bus) {
    std::string busName;
    processor.GetBusLabel(input, bus, nBuses, busName);
    const int channels = widest->BusChannels(input, bus);
    for (int c = 0; c < channels; ++c) {
      // The name starts as the bus name: a stereo bus "Main" gives "Main L" and "Main R", a
      // three-channel bus "Main 1" to "Main 3", and a mono bus just "Main".
      ChannelName name{bus, c, channels, busName, busName};
      if (channels == 2)
        name.name += c == 0 ? " L" : " R";
      else if (channels > 2)
        name.name += " " + std::to_string(c + 1);
      names.push_back(std::move(name));
    }
  }
  return names;
}
