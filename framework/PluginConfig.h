#pragma once

#include <cstdint>
#include <string>

// The configuration record a plug-in hands to the framework's plug-in base.
struct PluginConfig {
  int32_t nParams = 0;
  int32_t nPresets = 1;
  const char* channelIOStr = "";
  const char* pluginName = "";
  const char* productName = "";
  const char* mfrName = "";
  int32_t vendorVersion = 0; // major in bits 16 and up, minor and bug fix one byte each
  int32_t uniqueID = 0;      // four characters, first in the most significant byte
  int32_t mfrID = 0;
  int32_t latency = 0;
  bool plugDoesMidiIn = false;
  bool plugDoesMidiOut = false;
  bool plugDoesMPE = false;
  bool plugDoesChunks = true;
  int32_t plugType = 0; // 0 effect, 1 instrument
  bool plugHasUI = true;
  int32_t plugWidth = 0;
  int32_t plugHeight = 0;
  int32_t plugMinWidth = 0;
  int32_t plugMaxWidth = 0;
  int32_t plugMinHeight = 0;
  int32_t plugMaxHeight = 0;
  bool plugHostResize = false;
  const char* bundleID = "";
};

// Four characters as an int32, the first in the most significant byte.
constexpr int32_t FourCharCode(const char (&text)[5]) {
  return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint8_t>(text[0])) << 24) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 16) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 8) |
                              static_cast<uint32_t>(static_cast<uint8_t>(text[3])));
}

// The version word as "major.minor.bugfix" ("2.7.7" for 0x00020707).
inline std::string VersionText(int32_t versionWord) {
  return std::to_string(versionWord >> 16) + "." + std::to_string((versionWord >> 8) & 0xFF) + "." +
         std::to_string(versionWord & 0xFF);
}
