/*
 * Routes parameter changes among the host, the plug-in and the editor. A host change sets the
 * parameter and raises a per-parameter atomic flag; each idle-timer tick on the timer's owner
 * thread clears the flags and pushes those values into the controls, so controls are only touched
 * from that thread. Editor drags reach the host bracketed by begin and end edits, guarded by a
 * per-parameter gesture flag.
 */
#include "framework/IPlugAPIBase.h"

#include <thread>

// Both flag arrays hold at least one element, so a plug-in with no parameters still gets a valid
// allocation; the timer's callback captures this.
IPlugAPIBase::IPlugAPIBase(const PluginConfig& config)
    : IPluginBase(config),
      // make_unique value-initialises: no parameter starts queued.
      pendingForEditor(std::make_unique<std::atomic<bool>[]>(
          static_cast<size_t>(config.nParams > 0 ? config.nParams : 1))),
      gestureOpen(std::make_unique<std::atomic<bool>[]>(
          static_cast<size_t>(config.nParams > 0 ? config.nParams : 1))),
      timer(std::make_unique<IdleTimer>([this] { OnTimerTick(); })) {}

// The timer's callback calls into this object, so it is stopped before the members it reads are
// destroyed.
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
  InformHostOfParamChange(paramIdx, normalizedValue, true);
  if (notifyParamChange) OnParamChange(paramIdx, kUI, -1);
}

void IPlugAPIBase::SetParameterFromPlugin(int paramIdx, double normalizedValue) {
  IParam* param = GetParam(paramIdx);
  if (!param) return;
  param->SetFromNormalized(normalizedValue);
  InformHostOfParamChange(paramIdx, normalizedValue, false);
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
    InformHostOfParamChange(i, param->NormalizeValue(param->Value()), false);
  }
  PushAllParamValuesToEditor();
}

void IPlugAPIBase::PushParamValueToEditor(int paramIdx) {
  IParam* param = GetParam(paramIdx);
  if (!param) return;
  // Off the owner thread no control is touched; the raised flag is read at the next tick.
  if (std::this_thread::get_id() == timer->OwnerThread())
    SendParameterValueFromDelegate(paramIdx, param->Value(), false);
  else
    QueueParameterForEditor(paramIdx);
}

void IPlugAPIBase::PushAllParamValuesToEditor() {
  for (int i = 0; i < NParams(); ++i) PushParamValueToEditor(i);
}

bool IPlugAPIBase::OpenEditorOnThisThread(void* parentWindow) {
  timer->AdoptCurrentThread();
  return OpenEditor(parentWindow);
}

void IPlugAPIBase::BeginInformHostOfParamChangeFromUI(int paramIdx) {
  if (paramIdx < 0 || paramIdx >= NParams()) return;
  // exchange makes Begin idempotent: a second Begin on a drag already open sends no second begin
  // edit, and End below sends an end only for a gesture that was opened.
  if (gestureOpen[static_cast<size_t>(paramIdx)].exchange(true)) return;
  InformHostOfBeginEdit(paramIdx);
}

void IPlugAPIBase::EndInformHostOfParamChangeFromUI(int paramIdx) {
  if (paramIdx < 0 || paramIdx >= NParams()) return;
  if (!gestureOpen[static_cast<size_t>(paramIdx)].exchange(false)) return;
  InformHostOfEndEdit(paramIdx);
}

bool IPlugAPIBase::InHostGesture(int paramIdx) const {
  return paramIdx >= 0 && paramIdx < NParams() &&
         gestureOpen[static_cast<size_t>(paramIdx)].load(std::memory_order_relaxed);
}

void IPlugAPIBase::OnTimerTick() {
  // Queued values reach the controls on the editor's thread only; a tick on
  // another thread leaves them queued.
  if (HasUI() && std::this_thread::get_id() == timer->OwnerThread()) {
    for (int i = 0; i < NParams(); ++i) {
      // acquire pairs with the release store in QueueParameterForEditor; with one flag per
      // parameter, three host changes between ticks push only the latest value, once.
      if (pendingForEditor[static_cast<size_t>(i)].exchange(false, std::memory_order_acquire))
        SendParameterValueFromDelegate(i, GetParam(i)->Value(), false);
    }
  }
  RunIdleTasks();
}
