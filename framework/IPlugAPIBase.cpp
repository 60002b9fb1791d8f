#include "framework/IPlugAPIBase.h"

IPlugAPIBase::IPlugAPIBase(const PluginConfig& config)
    : IPluginBase(config),
      // make_unique value-initialises: no parameter starts queued.
      pendingForEditor(std::make_unique<std::atomic<bool>[]>(
          static_cast<size_t>(config.nParams > 0 ? config.nParams : 1))),
      timer(std::make_unique<IdleTimer>([this] { OnTimerTick(); })) {}

IPlugAPIBase::~IPlugAPIBase() {
  timer->Stop();
}

void IPlugAPIBase::SetHost(const char* productText, int version) {
  if (GetHost() != -1) return;
  IPluginBase::SetHost(productText, version);
}

void IPlugAPIBase::SetParameterFromEditor(int paramIdx, double normalizedValue,
                                          bool notifyParamChange) {
  IParam* param = GetParam(paramIdx);
  if (!param) return;
  param->SetFromNormalized(normalizedValue);
  InformHostOfParamChange(paramIdx, normalizedValue);
  if (notifyParamChange) OnParamChange(paramIdx, kUI, -1);
}

void IPlugAPIBase::SetParameterFromHost(int paramIdx, double normalizedValue) {
  IParam* param = GetParam(paramIdx);
  if (!param) return;
  param->SetFromNormalized(normalizedValue);
  QueueParameterForEditor(paramIdx);
}

void IPlugAPIBase::QueueParameterForEditor(int paramIdx) {
  if (paramIdx < 0 || paramIdx >= NParams()) return;
  pendingForEditor[static_cast<size_t>(paramIdx)].store(true, std::memory_order_release);
}

void IPlugAPIBase::SendAllParamsToHostAndUI() {
  for (int i = 0; i < NParams(); ++i) {
    IParam* param = GetParam(i);
    InformHostOfParamChange(i, param->NormalizeValue(param->Value()));
  }
  SendAllParameterValuesToUI();
}

void IPlugAPIBase::OnTimerTick() {
  if (HasUI()) {
    for (int i = 0; i < NParams(); ++i) {
      if (pendingForEditor[static_cast<size_t>(i)].exchange(false, std::memory_order_acquire))
        SendParameterValueFromDelegate(i, GetParam(i)->Value(), false);
    }
  }
  RunIdleTasks();
}
