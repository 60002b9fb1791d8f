#pragma once

#include <string>

class IPlugLV2;

// What the bundle's Turtle files name besides the plug-in's own description.
struct Lv2BundleNames {
  std::string pluginUri;
  std::string uiUri;
  std::string pluginBinary; // file names inside the bundle
  std::string uiBinary;
  std::string pluginFile = "VANTOnogpu.ttl";
  std::string presetsFile = "presets.ttl";
};

// Writes the bundle's Turtle files into folder: manifest.ttl, the plug-in's
// description (ports from the port layout and the parameter descriptions,
// the UI) and its built-in presets (the plug-in's initialised preset records,
// as port values). The plug-in's current preset may change on the way.
// False with a message in error when a file cannot be written.
bool WriteLv2Bundle(IPlugLV2& plugin, const Lv2BundleNames& names, const std::string& folder,
                    std::string& error);

// A number as a Turtle decimal, with a point and at least one digit after it
// ("200.0", "-0.5"), the same in every locale.
std::string TurtleDecimal(double value);
// A string literal with quotes, backslashes and line ends escaped.
std::string TurtleString(const std::string& text);
