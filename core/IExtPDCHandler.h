#pragma once

#include "core/RelaxedValue.h"

#include <cstdint>

// The latency the plug-in wants reported to the host, in samples. Written by the
// parameter handler and the processor set-up; reported by the idle handler, or
// by the block call under Pro Tools.
class IExtPDCHandler {
public:
  RelaxedValue<int32_t> desiredLatency{0};
};
