#pragma once

// A host's URID map for LV2 tests: URIs numbered from 1 in the order first asked.

#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

#include <string>
#include <vector>

class UridMap {
public:
  UridMap() : map{this, &UridMap::Map} {}
  UridMap(const UridMap&) = delete;
  UridMap& operator=(const UridMap&) = delete;
  LV2_URID Id(const std::string& uri) {
    for (size_t i = 0; i < uris.size(); ++i)
      if (uris[i] == uri) return static_cast<LV2_URID>(i + 1);
    uris.push_back(uri);
    return static_cast<LV2_URID>(uris.size());
  }
  LV2_URID_Map map;
  LV2_Feature feature{LV2_URID__map, &map};

private:
  static LV2_URID Map(LV2_URID_Map_Handle handle, const char* uri) {
    return static_cast<UridMap*>(handle)->Id(uri);
  }
  std::vector<std::string> uris;
};
