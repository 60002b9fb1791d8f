#pragma once

#include <cstdint>

// One entry of a parameter filter list. A list ends with the index -1; -2 in
// the first entry admits every parameter whose filter flag is set.
struct ParamFilterEntry {
  const char* identifier;
  int32_t paramIdx;
  int32_t value;
  const char* displayFormat;
};
