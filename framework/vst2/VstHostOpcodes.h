#pragma once

#include <cstdint>

// Opcodes of the host's callback (plug-in -> host) that the layer uses.
enum VstHostOpcode : int32_t {
  kHostAutomate = 0, // index: parameter, opt: normalised value
  kHostVersion = 1,  // -> interface version of the host
  kHostIdle = 3,
  kHostGetTime = 7,     // value: request mask -> time record* or 0
  kHostIOChanged = 13,  // inputs, outputs or initial delay changed
  kHostSizeWindow = 15, // index: width, value: height
  kHostGetSampleRate = 16,
  kHostGetBlockSize = 17,
  kHostGetVendorString = 32,  // ptr: char[kVstVendorLimit]
  kHostGetProductString = 33, // ptr: char[kVstProductLimit]
  kHostGetVendorVersion = 34,
  kHostCanDo = 37, // ptr: text
  kHostUpdateDisplay = 42,
  kHostBeginEdit = 43, // index: parameter
  kHostEndEdit = 44    // index: parameter
};
