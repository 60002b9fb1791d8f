#pragma once

#include "framework/IPlugAPIBase.h"
#include "framework/IPlugProcessor.h"
#include "framework/InstanceInfo.h"

// The plug-in base of the VST2 build: the host-facing parts and the processor.
class IPlugVST2 : public IPlugAPIBase, public IPlugProcessor {
public:
  IPlugVST2(const InstanceInfo& info, const PluginConfig& config)
      : IPlugAPIBase(config), IPlugProcessor(config), instanceInfo(info) {}

  const InstanceInfo& GetInstanceInfo() const { return instanceInfo; }

private:
  InstanceInfo instanceInfo;
};
