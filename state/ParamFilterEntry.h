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

// True when the list names paramIdx before its ending -1. An absent list names
// nothing.
bool ParamFilterLists(const ParamFilterEntry* list, int paramIdx);

// True when the list admits the parameter: every parameter whose filter flag is
// set when the first index is -2, else the parameters it names. An absent list
// admits none.
bool ParamFilterAdmits(const ParamFilterEntry* list, int paramIdx, bool filterFlag);
