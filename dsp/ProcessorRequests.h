#pragma once

#include "core/MonitorSettings.h"
#include "dsp/MonitorProcessorState.h"

// The parameter handler's way into the processor state. The handler may run on
// any thread while a block runs; it never touches the banks or the dim ramp
// itself but leaves a request that the processor applies at a sample boundary
// (or that the reset path applies with ApplyRequestsNow).

// Both banks to be redesigned with the crossover settings, filter slope and
// sample rate current when the request is applied.
void RequestBankRedesign(MonitorProcessorState& state);

// Restart the dim ramp toward `target` (from the gain it has then, counter 0)
// when the target differs from the last one asked for.
void RequestDimTarget(MonitorProcessorState& state, double target);

// Carries out whatever is pending; called by the processor's owner thread only.
void ApplyRequestsNow(MonitorProcessorState& state, const MonitorSettings& settings);

// The two kinds one at a time, for the processor's per-sample loops: one
// relaxed load when nothing is pending. The first returns whether it redesigned.
bool ApplyPendingBankRedesign(MonitorProcessorState& state, const MonitorSettings& settings);
void ApplyPendingDimRestart(MonitorProcessorState& state);

inline bool BankRedesignPending(const MonitorProcessorState& state) {
  return state.requests.pending.load(std::memory_order_relaxed) & ProcessorRequests::kBankRedesign;
}
