#pragma once

#include "framework/IPlugAPIBase.h"
#include "framework/IPlugProcessor.h"
#include "framework/InstanceInfo.h"

// The plug-in base of the AAX build: the host-facing parts and the processor.
class IPlugAAX : public IPlugAPIBase, public IPlugProcessor {
public:
  IPlugAAX(const InstanceInfo& info, const PluginConfig& config)
      : IPlugAPIBase(config), IPlugProcessor(config), instanceInfo(info) {}

  const InstanceInfo& GetInstanceInfo() const { return instanceInfo; }

private:
  InstanceInfo instanceInfo;
};
