#pragma once

#include <cstddef>

// One file compiled into the product library: its resource name (the file
// name in capitals) and its bytes. The table is generated at build time from
// resources/images and resources/fonts.
struct EmbeddedResource {
  const char* name;
  const unsigned char* data;
  size_t size;
};

extern const EmbeddedResource kEmbeddedResources[];
extern const int kNumEmbeddedResources;
