/*
 * Looks up parameter indices in filter lists ended by -1; a leading -2 defers to each parameter's
 * flag.
 */
#include "state/ParamFilterEntry.h"

bool ParamFilterLists(const ParamFilterEntry* list, int paramIdx) {
  if (list == nullptr) return false;
  for (const ParamFilterEntry* entry = list; entry->paramIdx != -1; ++entry)
    if (entry->paramIdx == paramIdx) return true;
  return false;
}

bool ParamFilterAdmits(const ParamFilterEntry* list, int paramIdx, bool filterFlag) {
  if (list == nullptr) return false;
  // The index is not looked up here.
  if (list[0].paramIdx == -2) return filterFlag;
  return ParamFilterLists(list, paramIdx);
}
