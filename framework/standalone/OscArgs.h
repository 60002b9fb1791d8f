#pragma once

#include <lo/lo.h>

#include <cstdint>
#include <cstring>

// liblo hands a message's arguments at 4-byte boundaries, where its argument
// union asks for 8: read them through their bytes, never through the union.
inline const char* OscText(const lo_arg* arg) {
  return reinterpret_cast<const char*>(arg);
}

inline int32_t OscInt(const lo_arg* arg) {
  int32_t value;
  std::memcpy(&value, arg, sizeof value);
  return value;
}
