#include "dsp/ProcessorRequests.h"

#include "dsp/ProcessorSetup.h"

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

void ApplyRequestsNow(MonitorProcessorState& state, const MonitorSettings& settings) {
  const uint32_t pending = state.requests.pending.exchange(0, std::memory_order_acquire);
  if (pending & ProcessorRequests::kBankRedesign) DesignProcessorBanks(state, settings);
  if (pending & ProcessorRequests::kDimRestart) {
    LinearRamp& ramp = state.dimRamp;
    ramp.start = ramp.current;
    ramp.target = state.requests.dimTarget.load(std::memory_order_relaxed);
    ramp.counter = 0;
  }
}
