/*
 * Builds and shows the about message. AboutText reads the plug-in's identity, version, host name
 * and its current rate, latency, block size and channel counts. It formats the numeric fields into
 * fixed buffers with snprintf and joins everything into one newline-separated string. ShowAboutBox
 * finds the editor graphics of the owner plug-in and passes that string to its message box.
 */
#include "editor/AboutBox.h"

#include "core/EditorThreadAccess.h"
#include "core/HostIdentification.h"
#include "core/VANTOnogpu.h"

#include <cstdio>

namespace {

// When this deliverable was compiled: "Feb 24 2024" and "09:27:02".
constexpr const char* kBuildDate = __DATE__;
constexpr const char* kBuildTime = __TIME__;

} // namespace

std::string AboutText(VANTOnogpu& plugin) {
  std::string hostName;
  // GetHostDisplayName fills hostName through its reference argument.
  GetHostDisplayName(plugin.GetHost(), hostName);
  const double rate = plugin.GetSampleRate();
  const int latency = plugin.GetLatency();
  // Example: 512 samples at 48000 Hz give 10.666... ms, printed as "10.7 ms"; a rate of 0 or below
  // prints 0.0 ms instead of dividing by it.
  const double latencyMs = rate > 0.0 ? latency * 1000.0 / rate : 0.0;
  char channels[64], delay[64], rateText[64], block[32];
  // The connected input and output counts come first, then MaxNChannels(true) and
  // MaxNChannels(false) in brackets, so 2, 2, 8, 8 give "2-2 (8-8)"; snprintf cuts any text that
  // would overrun a buffer.
  std::snprintf(channels, sizeof channels, "%d-%d (%d-%d)", plugin.NInChansConnected(),
                plugin.NOutChansConnected(), plugin.MaxNChannels(true), plugin.MaxNChannels(false));
  std::snprintf(delay, sizeof delay, "%d smp (%.1f ms)", latency, latencyMs);
  std::snprintf(rateText, sizeof rateText, "%.2f Hz", rate);
  std::snprintf(block, sizeof block, "%d smp", plugin.GetBlockSize());

  std::string text;
  text += std::string("Manufacturer: ") + plugin.GetMfrName() + "\n";
  text += std::string("Plugin name: ") + plugin.GetPluginName() + "\n";
  text += "Version: " + VersionText(plugin.GetPluginVersion()) + "\n";
  text += std::string("Build date: ") + kBuildDate + "\n";
  text += std::string("Build time: ") + kBuildTime + "\n";
  text += "\n";
  text += std::string("Format: ") + kPlugAPIName + " " + kArchText + " (INTEL, CAIRO, CPU)\n";
  text += "Host: " + hostName + "\n";
  text += std::string("Channels: ") + channels + "\n";
  text += std::string("Plugin delay: ") + delay + "\n";
  text += std::string("Sample Rate: ") + rateText + "\n";
  text += std::string("Block Size: ") + block + "\n";
  text += "\n";
  text += "Trademarks:\n";
  text += "VST/VST3: Steinberg Media Technologies GmbH\n";
  text += "AAX: Avid Technology Inc.\n";
  text += "AU: Apple Inc.\n";
  return text;
}

void ShowAboutBox(IMPlugPaths& paths) {
  // Both the owner plug-in and its editor graphics must exist before the box is shown.
  if (paths.ownerPlugin == nullptr) return;
  IGraphics* ui = EditorHere(*paths.ownerPlugin);
  if (ui == nullptr) return;
  ui->ShowMessageBox(AboutText(*paths.ownerPlugin), "About", 0);
}
