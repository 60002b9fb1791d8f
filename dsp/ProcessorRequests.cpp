#include "dsp/ProcessorRequests.h"

#include "dsp/ProcessorSetup.h"

namespace {

// Takes one kind of request off the pending set; true when it was there.
bool TakeRequest(MonitorProcessorState& state, uint32_t kind) {
  if (!(state.requests.pending.load(std::memory_order_relaxed) & kind)) return false;
  return state.requests.pending.fetch_and(~kind, std::memory_order_acquire) & kind;
}

} // namespace

void RequestBankRedesign(MonitorProcessorState& state) {
  state.requests.pending.fetch_or(ProcessorRequests::kBankRedesign, std::memory_order_release);
}

void RequestDimTarget(MonitorProcessorState& state, double target) {
  // The last requested target stands in for dimRamp.target, which only the
  // processor's thread may read: applied requests keep the two equal.
  const double previous = state.requests.dimTarget.exchange(target, std::memory_order_relaxed);
  if (previous != target)
    state.requests.pending.fetch_or(ProcessorRequests::kDimRestart, std::memory_order_release);
}

bool ApplyPendingBankRedesign(MonitorProcessorState& state, const MonitorSettings& settings) {
  if (!TakeRequest(state, ProcessorRequests::kBankRedesign)) return false;
  DesignProcessorBanks(state, settings);
  return true;
}

void ApplyPendingDimRestart(MonitorProcessorState& state) {
  if (!TakeRequest(state, ProcessorRequests::kDimRestart)) return;
  LinearRamp& ramp = state.dimRamp;
  ramp.start = ramp.current;
  ramp.target = state.requests.dimTarget.load(std::memory_order_relaxed);
  ramp.counter = 0;
}

void ApplyRequestsNow(MonitorProcessorState& state, const MonitorSettings& settings) {
  ApplyPendingBankRedesign(state, settings);
  ApplyPendingDimRestart(state);
}
