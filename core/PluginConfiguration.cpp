/*
 * Builds the one configuration record handed to the plug-in base, filling each field with a fixed
 * value; only the parameter count and the channel layout come from shared constants, so adding a
 * parameter or changing the layout needs no edit here.
 */
#include "core/PluginConfiguration.h"

#include "core/BuildConfig.h"
#include "core/VANTOnogpu.h"

PluginConfig MakePluginConfig() {
  PluginConfig config;
  config.nParams = kNumParams;
  config.nPresets = 1;
  config.channelIOStr = kChannelIOText;
  config.pluginName = "VANTOnogpu";
  config.productName = "VANTOnogpu";
  config.mfrName = "Marlowtone";
  config.vendorVersion = 0x00020707;
  config.uniqueID = FourCharCode("MT74");
  config.mfrID = FourCharCode("MTWQ");
  config.latency = 0;
  config.plugDoesMidiIn = false;
  config.plugDoesMidiOut = false;
  config.plugDoesMPE = false;
  config.plugDoesChunks = true;
  config.plugType = 0;
  config.plugHasUI = true;
  // The default editor size; the resize limits are exactly half and twice it, 274 to 1096 wide and
  // 260 to 1040 high.
  config.plugWidth = 548;
  config.plugHeight = 520;
  config.plugMinWidth = 274;
  config.plugMaxWidth = 1096;
  config.plugMinHeight = 260;
  config.plugMaxHeight = 1040;
  config.plugHostResize = false;
  config.bundleID = "";
  return config;
}
