#pragma once

#include "framework/vst2/AEffect.h"
#include "framework/vst2/VstEffectOpcodes.h"
#include "framework/vst2/VstHostOpcodes.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

// A host as the layer sees it: a callback that answers the product text and
// vendor version and records what the plug-in tells it. One host is current
// at a time; the callback reaches it through a global.
struct FakeVstHost {
  std::string productText = "REAPER";
  int vendorVersion = 6;
  int productRequests = 0;
  std::vector<std::pair<int, float>> automated;  // (index, value) of each automate call
  std::vector<std::string> edits;                // "begin I", "automate I", "end I" in order
  std::vector<std::pair<int, int>> sizeRequests; // window sizes asked for
  int ioChanged = 0;

  FakeVstHost() { current = this; }
  ~FakeVstHost() { current = nullptr; }
  FakeVstHost(const FakeVstHost&) = delete;
  FakeVstHost& operator=(const FakeVstHost&) = delete;

  static inline FakeVstHost* current = nullptr;

  static intptr_t Callback(AEffect*, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                           float opt) {
    FakeVstHost* host = current;
    if (host == nullptr) return 0;
    switch (opcode) {
    case kHostVersion:
      return kVstInterfaceVersion;
    case kHostGetProductString:
      ++host->productRequests;
      std::strncpy(static_cast<char*>(ptr), host->productText.c_str(), 63);
      return 1;
    case kHostGetVendorVersion:
      return host->vendorVersion;
    case kHostAutomate:
      host->automated.emplace_back(index, opt);
      host->edits.push_back("automate " + std::to_string(index));
      return 0;
    case kHostBeginEdit:
      host->edits.push_back("begin " + std::to_string(index));
      return 1;
    case kHostEndEdit:
      host->edits.push_back("end " + std::to_string(index));
      return 1;
    case kHostSizeWindow:
      host->sizeRequests.emplace_back(index, static_cast<int>(value));
      return 1;
    case kHostIOChanged:
      ++host->ioChanged;
      return 1;
    default:
      return 0;
    }
  }
};
