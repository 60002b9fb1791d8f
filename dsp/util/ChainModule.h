#pragma once

#include <cstdint>

// A processing stage that a ModuleChain runs. The chain pushes its settings
// through the three setters and calls Process only on modules that report
// themselves active. The order of the virtual operations is fixed: the ten
// unused slots keep IsActive at its place in the table.
class ChainModule {
public:
  virtual ~ChainModule() = default;
  virtual void Process(double** inputs, double** outputs, int32_t frames) = 0;
  virtual void SetChannelCount(int32_t channelCount) = 0;
  virtual void SetFrameSetting(int32_t frameSetting) = 0;
  virtual void SetRateSetting(double rateSetting) = 0;
  virtual void ReservedSlot1() {}
  virtual void ReservedSlot2() {}
  virtual void ReservedSlot3() {}
  virtual void ReservedSlot4() {}
  virtual void ReservedSlot5() {}
  virtual void ReservedSlot6() {}
  virtual void ReservedSlot7() {}
  virtual void ReservedSlot8() {}
  virtual void ReservedSlot9() {}
  virtual void ReservedSlot10() {}
  virtual bool IsActive() const = 0;
};
