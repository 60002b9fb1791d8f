#pragma once

#include <cstddef>

// Sizes of the host's text buffers, terminator included. Some hosts pass
// buffers of exactly these sizes, so the plug-in never writes more.
constexpr size_t kVstParamTextLimit = 8;      // unit label and display of a parameter
constexpr size_t kVstProgNameLimit = 24;      // program names
constexpr size_t kVstEffectNameLimit = 32;    // effect name
constexpr size_t kVstVendorLimit = 64;        // vendor text, both directions
constexpr size_t kVstProductLimit = 64;       // product text, both directions
constexpr size_t kVstLabelLimit = 64;         // pin and parameter-property labels
constexpr size_t kVstShortLabelLimit = 8;     // short labels
constexpr size_t kVstCategoryLabelLimit = 24; // parameter category label

// Parameter names. The interface's safe length of 8 bytes cuts the names into
// duplicates, which hosts that key parameters by name (Audacity) cannot tell
// apart. The hosts pass at least 64 bytes (Ardour, Audacity, qtractor, MusE);
// 16 keep every name of the plug-in distinct.
constexpr size_t kVstParamNameLimit = 16;
