#pragma once

#include "framework/vst3/Vst3Controller.h"
#include "tools/host/HostListener.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

// Receives the edits and restart requests that the plug-in's edit controller
// reports, keeping the edited values until the host takes them and passing
// the edits to the host's listener, if any. Owned by the host like the host
// application.
class Vst3ComponentHandler final : public vst3::IComponentHandler {
public:
  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override;
  uint32_t addRef() override { return ++refCount; }
  uint32_t release() override { return --refCount; }

  vst3::tresult beginEdit(vst3::ParamID id) override;
  vst3::tresult performEdit(vst3::ParamID id, vst3::ParamValue value) override;
  vst3::tresult endEdit(vst3::ParamID id) override;
  vst3::tresult restartComponent(int32_t flags) override;

  int EditCount() const { return edits; }
  // The edits since the last call: parameter identifier and normalised value.
  std::vector<std::pair<vst3::ParamID, vst3::ParamValue>> TakeEdits();
  void SetListener(HostListener* newListener) { listener = newListener; }
  int32_t RestartFlags() const { return restartFlags; }

private:
  std::atomic<uint32_t> refCount{1};
  std::atomic<int> edits{0};
  std::mutex editLock;
  std::vector<std::pair<vst3::ParamID, vst3::ParamValue>> editedValues; // under editLock
  std::atomic<int32_t> restartFlags{0};
  std::atomic<HostListener*> listener{nullptr};
};
