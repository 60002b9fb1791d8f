#pragma once

// A plug-in on any interface layer (Base: IPlugLV2, IPlugAAX ...) with one
// input, one output and one parameter, whose block only counts the frames it
// is handed and the longest piece: for blocks too long to fill with audio.

#include "framework/InstanceInfo.h"
#include "framework/PluginConfig.h"

#include <algorithm>

template <typename Base> class CountingPlug : public Base {
public:
  CountingPlug() : Base(InstanceInfo{}, Config()) {
    Base::GetParam(0)->DefineNumber("Gain", 1.0, 0.0, 2.0, 0.01, "x");
  }
  static PluginConfig Config() {
    PluginConfig config;
    config.nParams = 1;
    config.nPresets = 1;
    config.channelIOStr = "1-1";
    config.pluginName = "Counter";
    return config;
  }
  void ProcessAudioBlock(double**, double**, int nFrames) override {
    framesSeen += nFrames;
    longestPiece = std::max(longestPiece, nFrames);
  }
  long long framesSeen = 0;
  int longestPiece = 0;
};
