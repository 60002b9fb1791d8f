#pragma once

#include "core/RelaxedValue.h"

#include <cstdint>

// The parameter mirrors through which the parameter side hands its settings to
// the processor. OnParamChange is the only writer after construction; the
// block processor reads them (the side-chain switches once per block, the rest
// at the start of each chunk of up to 128 samples). Each field is handed over as a whole value.
struct MonitorSettings {
  RelaxedValue<int32_t> bypass{0};
  RelaxedValue<int32_t> dimOn{0};
  RelaxedValue<double> dimDb{-18.0};
  RelaxedValue<double> outputVolumeDb{0.0};
  RelaxedValue<int32_t> processingMode{0};
  RelaxedValue<int32_t> filterSlope{0};
  RelaxedValue<int32_t> bandMute[5]{0, 0, 0, 0, 0};
  RelaxedValue<int32_t> bandSolo[5]{0, 0, 0, 0, 0};
  RelaxedValue<int32_t> monitorMode{0};
  RelaxedValue<int32_t> monitorPlacement{0};
  RelaxedValue<int32_t> swapLeftRight{0};
  RelaxedValue<double> crossoverHz[4]{200.0, 700.0, 2500.0, 8000.0};
  RelaxedValue<int32_t> channelRoute[5]{0, 0, 0, 0, 0};
  RelaxedValue<int32_t> sideChainEnabled{0};
  RelaxedValue<int32_t> sideChainMonitor{0};
  RelaxedValue<double> bandGain[5]{1.0, 1.0, 1.0, 1.0, 1.0};
};

// Processing modes of "Processing Mode".
enum ProcessingMode : int32_t {
  kModeStereo = 0,
  kModeLeft = 1,
  kModeRight = 2,
  kModeMidSum = 3,
  kModeSideDiff = 4,
  kModeMultiChannel = 5
};
