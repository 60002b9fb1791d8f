#pragma once

#include "framework/IPluginBase.h"
#include "framework/IdleTimer.h"

#include <atomic>
#include <memory>

// The host-facing part shared by the interface layers: host registration,
// parameter changes to and from the host, the queue of host changes for the
// editor and the idle timer.
class IPlugAPIBase : public IPluginBase {
public:
  explicit IPlugAPIBase(const PluginConfig& config);
  ~IPlugAPIBase() override;

  // Framework host registration: once, while the host is not yet identified.
  void SetHost(const char* productText, int version);

  // Sets a parameter from a normalised value, tells the host and, only when
  // notifyParamChange is set, runs OnParamChange with the source "UI".
  void SetParameterFromEditor(int paramIdx, double normalizedValue, bool notifyParamChange);
  // Sets a parameter to a value the plug-in made of a change that no person
  // made in the editor (a host's value it corrected, a restored state's): the
  // host is told the value alone, without a gesture, which a host recording
  // automation would take for a person's adjustment. The handler is not run.
  void SetParameterFromPlugin(int paramIdx, double normalizedValue);
  // A control's change: SetParameterFromEditor with notifyParamChange set.
  void SendParameterValueFromUI(int paramIdx, double normalized) override {
    SetParameterFromEditor(paramIdx, normalized, true);
  }

  // A host change: sets the parameter and queues it for the editor. The layer
  // then runs OnParamChange with the source "Host".
  void SetParameterFromHost(int paramIdx, double normalizedValue);

  // Queues a parameter's current value for the editor; the next timer tick
  // pushes it into the bound controls. Safe from any thread.
  void QueueParameterForEditor(int paramIdx);

  // Sends every parameter's value to the host and to the editor's controls.
  void SendAllParamsToHostAndUI();

  // Pushes a parameter's current value into the controls bound to it: at once
  // on the editor's thread (the idle timer's), else queued for the next tick.
  void PushParamValueToEditor(int paramIdx);
  void PushAllParamValuesToEditor();

  // Opens the editor inside the host's window on the calling thread, which
  // becomes the editor's and the idle timer's thread.
  bool OpenEditorOnThisThread(void* parentWindow);

  // A drag in the editor: the layer tells the host where the gesture on the
  // parameter begins and ends; changes inside it reach the host on their own.
  void BeginInformHostOfParamChangeFromUI(int paramIdx) override;
  void EndInformHostOfParamChangeFromUI(int paramIdx) override;

  // The idle work of each timer tick (also run by RunIdleTasks' caller).
  virtual void RunIdleTasks() {}
  IdleTimer& GetTimer() { return *timer; }
  // The editor's window ticks the idle timer (a layer adds its own idle work).
  void TickIdleTimer() override { timer->Fire(); }
  // One timer tick: queued host values reach the controls, then RunIdleTasks.
  void OnTimerTick();

protected:
  // The interface layer tells the host of a parameter change from the plug-in
  // side. A person's edit (edit set) goes inside an editor gesture as the
  // change alone, else as a complete edit (begin, change, end); any other
  // change goes as the change alone.
  virtual void InformHostOfParamChange(int, double, bool /*edit*/) {}
  virtual void InformHostOfBeginEdit(int) {}
  virtual void InformHostOfEndEdit(int) {}
  // Whether an editor gesture on the parameter is open (read on any thread).
  bool InHostGesture(int paramIdx) const;

  // A recalled preset reaches the controls by the editor-thread rule.
  void OnRestoreState() override { PushAllParamValuesToEditor(); }

private:
  std::unique_ptr<std::atomic<bool>[]> pendingForEditor;
  std::unique_ptr<std::atomic<bool>[]> gestureOpen;
  std::unique_ptr<IdleTimer> timer;
};
