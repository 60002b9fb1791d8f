#pragma once

#include "framework/ByteBlock.h"

#include <string>

// One preset of the framework's preset list: a name of at most 255 characters
// and, once initialised, the plug-in's state chunk.
struct PresetRecord {
  static constexpr size_t kMaxNameLength = 255;

  bool initialized = false;
  std::string name = "empty";
  ByteBlock chunk{4096};

  void SetName(const std::string& text) { name = text.substr(0, kMaxNameLength); }
};
