#pragma once

#include "framework/vst2/AEffect.h"
#include "tools/host/HostedEditor.h"

// A VST 2.4 editor: opened with the host's window, driven by the host's idle
// calls (effEditIdle) on the host's UI thread. Resize requests reach the
// host's callback, which hands them to the host's listener.
class Vst2HostedEditor final : public HostedEditor {
public:
  explicit Vst2HostedEditor(AEffect& effect) : effect(effect) {}
  ~Vst2HostedEditor() override { Close(); }

  bool Size(int& width, int& height) override;
  void Open(uintptr_t parentWindow) override;
  void Close() override;
  bool IsOpen() const override { return open; }
  void Idle() override;
  // A VST 2.4 editor has no call for a host's resize; it keeps its size.
  void HostResized(int& width, int& height) override;
  bool Key(bool down, uint32_t character, int virtualKey, int modifiers) override;

private:
  intptr_t Dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr);

  AEffect& effect;
  bool open = false;
};
